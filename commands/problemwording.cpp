/*
 * Words engine failures for the window in layers: FailureReasonText starts from the wording of the
 * Failure, which comes from its Problem, whose parts are worded by recursion.
 */
#include "problemwording.h"

#include <QCoreApplication>

#include <string>
#include <vector>

namespace kestrova {

QString WindowWording(const Problem& problem)
{
    const ProblemTemplate text = TemplateOf(problem.kind);
    // Filled as UTF-8, as the engine fills its English templates.
    std::vector<std::string> values;
    for (const std::string& argument : problem.arguments)
        values.push_back(QString::fromLocal8Bit(argument.c_str()).toStdString());
    // Parts follow the arguments in the same sequence: after two arguments, the first part is the
    // third value.
    for (const Problem& part : problem.parts)
        values.push_back(WindowWording(part).toStdString());
    return QString::fromStdString(
        FillPlaceholders(QCoreApplication::translate(text.context, text.text).toStdString(), values));
}

QString WindowWording(const Failure& failure)
{
    if (failure.problem.kind == ProblemKind::Unworded)
        return QString::fromLocal8Bit(failure.message.c_str());
    return WindowWording(failure.problem);
}

QString FailureReasonText(const Failure& failure)
{
    QString reason = WindowWording(failure);
    // Tested before the codec's text is added, so a codec failure without wording still reads
    // "Unknown error" with that text in brackets.
    if (reason.isEmpty())
        reason = QCoreApplication::translate("kestrova::ErrorReport", "Unknown error");
    if (failure.kind == Failure::Kind::Codec && !failure.codecText.empty())
        reason += QStringLiteral(" (") + QString::fromLocal8Bit(failure.codecText.c_str()) + QLatin1Char(')');
    return reason;
}

} // namespace kestrova
