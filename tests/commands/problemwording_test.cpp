// The window words the engine's problems through the translations: each
// template, and each problem within one, is asked of the translator, then
// filled with the problem's arguments.
#include "commands/problemwording.h"
#include "engine/base/errors.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <new>

namespace kestrova {
namespace {

// Marks every text it is asked for: "[text]", and a placeholder order that
// a translator may turn round.
class MarkingTranslator final : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (QByteArray(context) != "kestrova::Problem")
            return {};
        const QString text = QString::fromUtf8(sourceText);
        if (text == QStringLiteral("Cannot save \"%1\" as \"%2\": a file of that name exists already, and it was "
                                   "not replaced"))
            return QStringLiteral("[%2 exists; %1 kept]");
        return QLatin1Char('[') + text + QLatin1Char(']');
    }
    bool isEmpty() const override { return false; }
};

class ProblemWordingTest : public ::testing::Test {
protected:
    void SetUp() override { QCoreApplication::installTranslator(&translator_); }
    void TearDown() override { QCoreApplication::removeTranslator(&translator_); }

private:
    MarkingTranslator translator_;
};

TEST_F(ProblemWordingTest, EachTemplateIsTranslatedThenFilled)
{
    // The translation may put the arguments in another order.
    EXPECT_EQ(WindowWording(Problem{ProblemKind::ExistsAlready, {"/p/a.png", "/p/a.jpg"}, {}}),
              QStringLiteral("[/p/a.jpg exists; /p/a.png kept]"));
    // A problem within a problem is translated on its own.
    const Problem limit{ProblemKind::PastSetMemoryLimit, {"3 MB", "1 MB"}, {}};
    EXPECT_EQ(WindowWording(Problem{ProblemKind::ResultPastMemory, {"1000", "1000"}, {limit}}),
              QStringLiteral("[The result (1000 x 1000) would [need more memory than the program may use for one "
                             "picture (3 MB, where the limit is 1 MB, as --memory-limit sets it)]; choose a smaller "
                             "size]"));
    // A file name that looks like a placeholder is the file name.
    EXPECT_EQ(WindowWording(Problem{ProblemKind::NotEnoughMemoryToResize, {"%1%2.jpg"}, {}}),
              QStringLiteral("[Not enough memory to resize \"%1%2.jpg\"]"));
}

TEST_F(ProblemWordingTest, AFailuresReasonKeepsTheCodecsOwnTextAndAnUnwordedMessage)
{
    const Failure codec = FailureOf(JpegError(53, "Not a JPEG file: starts with 0x68 0x69"));
    EXPECT_EQ(FailureReasonText(codec), QStringLiteral("[JPEG error #53] (Not a JPEG file: starts with 0x68 0x69)"));
    const Failure unworded = FailureOf(Error("SSIM compares images of the same size"));
    EXPECT_EQ(FailureReasonText(unworded), QStringLiteral("SSIM compares images of the same size"));
    EXPECT_EQ(WindowWording(FailureOf(std::bad_alloc())), QStringLiteral("[Out of memory]"));
}

} // namespace
} // namespace kestrova
