// The image list's thumbnails: made off the window's thread from the EXIF
// thumbnail or the photo, upright, a placeholder until then, and the row's
// icon for a file that cannot be decoded.
#include "imagelist/imagelistmodel.h"

#include "engine/formats/jpegfile.h"
#include "engine/thumbnail.h"
#include "support/fixtures.h"
#include "support/photo_fixtures.h"

#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace kestrova {
namespace {

using testkit::TempDir;
using testkit::WriteBytes;

using Colour = std::array<std::uint8_t, 3>; // red, green, blue

// A wide picture as a viewer shows it: `marker` in its top-left quarter,
// `background` elsewhere.
Image24 MarkedPicture(int width, int height, Colour marker, Colour background)
{
    Image24 image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Colour& c = x < width / 2 && y < height / 2 ? marker : background;
            std::uint8_t* pixel = image.row(y) + x * 3;
            pixel[0] = c[2];
            pixel[1] = c[1];
            pixel[2] = c[0];
        }
    return image;
}

// The pixels a camera stores for `shown` when it writes EXIF `orientation`:
// where each stored pixel lands when a viewer turns the picture upright.
Image24 StoredFor(const Image24& shown, int orientation)
{
    const bool swapped = orientation >= 5;
    const int width = swapped ? shown.height() : shown.width();
    const int height = swapped ? shown.width() : shown.height();
    // The shown position of the stored pixel (x, y).
    const std::function<std::pair<int, int>(int, int)> lands[] = {
        [&](int x, int y) { return std::pair(x, y); },                          // 1
        [&](int x, int y) { return std::pair(width - 1 - x, y); },              // 2: mirrored
        [&](int x, int y) { return std::pair(width - 1 - x, height - 1 - y); }, // 3: turned half round
        [&](int x, int y) { return std::pair(x, height - 1 - y); },             // 4: flipped
        [&](int x, int y) { return std::pair(y, x); },                          // 5: transposed
        [&](int x, int y) { return std::pair(height - 1 - y, x); },             // 6: turned right to show
        [&](int x, int y) { return std::pair(height - 1 - y, width - 1 - x); }, // 7: transversed
        [&](int x, int y) { return std::pair(y, width - 1 - x); },              // 8: turned left to show
    };
    Image24 stored(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto [sx, sy] = lands[orientation - 1](x, y);
            std::memcpy(stored.row(y) + x * 3, shown.row(sy) + sx * 3, 3);
        }
    return stored;
}

const Colour kRed{220, 30, 30}, kBlue{30, 30, 220}, kGreen{30, 200, 30}, kYellow{230, 220, 40};

// A 64 x 32 photo (red marker on blue) stored for `orientation`, with an EXIF
// block saying so and, when `withThumbnail`, a thumbnail of the same shape in
// IFD1 drawn in other colours (green on yellow), stored the same way.
std::vector<std::uint8_t> OrientedPhoto(int orientation, bool withThumbnail)
{
    const std::vector<std::uint8_t> photo =
        JpegImageFile::EncodeToMemory(StoredFor(MarkedPicture(64, 32, kRed, kBlue), orientation), 95);
    using testkit::LongValue;
    using testkit::ShortValue;
    testkit::TiffIfd ifd0;
    ifd0.entries.push_back({0x0112, 3, 1, ShortValue(std::uint16_t(orientation))});
    std::vector<std::uint8_t> thumbnail;
    std::vector<testkit::TiffIfd> ifds{ifd0};
    if (withThumbnail) {
        thumbnail = JpegImageFile::EncodeToMemory(StoredFor(MarkedPicture(64, 32, kGreen, kYellow), orientation), 95);
        testkit::TiffIfd ifd1;
        ifd1.entries.push_back({0x0103, 3, 1, ShortValue(6)});
        ifd1.entries.push_back({0x0201, 4, 1, {}, -1, true});
        ifd1.entries.push_back({0x0202, 4, 1, LongValue(std::uint32_t(thumbnail.size()))});
        ifds[0].next = 1;
        ifds.push_back(ifd1);
    }
    return testkit::WithSegments(photo, {{0xE1, testkit::ExifData(ifds, thumbnail)}});
}

Colour ColourAt(const QImage& image, int x, int y)
{
    const QRgb pixel = image.pixel(x, y);
    return {std::uint8_t(qRed(pixel)), std::uint8_t(qGreen(pixel)), std::uint8_t(qBlue(pixel))};
}

bool Near(const Colour& a, const Colour& b)
{
    for (std::size_t c = 0; c < 3; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > 24)
            return false;
    return true;
}

QVariant Picture(const ImageListModel& model, int row)
{
    return model.data(model.index(row, ImageListModel::NameColumn), Qt::DecorationRole);
}

// The row's picture once it is no longer the placeholder.
QVariant ReadyPicture(const ImageListModel& model, int row, const QVariant& placeholder)
{
    QVariant picture;
    const bool ready = QTest::qWaitFor([&] {
        picture = Picture(model, row);
        return picture.typeId() != QMetaType::QImage || picture.value<QImage>() != placeholder.value<QImage>();
    });
    return ready ? picture : QVariant();
}

TEST(Thumbnails, EveryOrientationShowsUprightFromTheExifThumbnailOrThePhoto)
{
    TempDir dir;
    ImageListModel model;
    for (const bool withThumbnail : {false, true})
        for (int orientation = 1; orientation <= 8; ++orientation) {
            const std::string path =
                dir.file("o" + std::to_string(orientation) + (withThumbnail ? "-exif.jpg" : ".jpg"));
            WriteBytes(path, OrientedPhoto(orientation, withThumbnail));
            ASSERT_TRUE(model.AddImage(path));
        }
    // The rows show placeholders of the thumbnails' full size at first.
    std::vector<QVariant> placeholders;
    for (int row = 0; row < model.count(); ++row) {
        placeholders.push_back(Picture(model, row));
        ASSERT_EQ(placeholders.back().typeId(), QMetaType::QImage);
        EXPECT_EQ(placeholders.back().value<QImage>().size(), QSize(kThumbnailSide, kThumbnailSide));
    }
    for (int row = 0; row < model.count(); ++row) {
        SCOPED_TRACE(model.row(row).name);
        const bool fromExif = row >= 8;
        const QImage thumbnail = ReadyPicture(model, row, placeholders[std::size_t(row)]).value<QImage>();
        // Wide, as the picture shows, whichever way it was stored.
        ASSERT_EQ(thumbnail.size(), QSize(48, 24));
        EXPECT_TRUE(Near(ColourAt(thumbnail, 10, 5), fromExif ? kGreen : kRed));
        EXPECT_TRUE(Near(ColourAt(thumbnail, 36, 18), fromExif ? kYellow : kBlue));
        EXPECT_TRUE(Near(ColourAt(thumbnail, 40, 4), fromExif ? kYellow : kBlue));
        EXPECT_TRUE(Near(ColourAt(thumbnail, 6, 20), fromExif ? kYellow : kBlue));
    }
}

// A file that reads as a JPEG when added but cannot be decoded once its
// thumbnail is made keeps the row's icon; the rows around it get theirs.
TEST(Thumbnails, AnUndecodableFileKeepsItsIcon)
{
    TempDir dir;
    ImageListModel model;
    // From a file: no pixmap is made without a window system.
    QImage iconPixels(16, 16, QImage::Format_RGB32);
    iconPixels.fill(Qt::darkCyan);
    const QString iconFile = QString::fromStdString(dir.file("icon.png"));
    ASSERT_TRUE(iconPixels.save(iconFile));
    const QIcon icon(iconFile);
    model.setRowIcon(icon);
    const std::string good = dir.file("good.jpg");
    const std::string spoilt = dir.file("spoilt.jpg");
    WriteBytes(good, OrientedPhoto(1, false));
    WriteBytes(spoilt, OrientedPhoto(1, false));
    ASSERT_TRUE(model.AddImage(spoilt));
    ASSERT_TRUE(model.AddImage(good));
    WriteBytes(spoilt, {'n', 'o', 't', ' ', 'J', 'P', 'E', 'G'});

    const QVariant placeholder = Picture(model, 0);
    const QVariant picture = ReadyPicture(model, 0, placeholder);
    ASSERT_EQ(picture.typeId(), QMetaType::QIcon);
    EXPECT_EQ(picture.value<QIcon>().cacheKey(), icon.cacheKey());
    EXPECT_EQ(ReadyPicture(model, 1, placeholder).value<QImage>().size(), QSize(48, 24));
}

// While the rows are locked (a batch runs) no thumbnail is made; they come
// once the rows are free.
TEST(Thumbnails, NoThumbnailIsMadeWhileTheRowsAreLocked)
{
    TempDir dir;
    std::atomic<int> made{0};
    ImageListModel model([&](const std::string& path) {
        ++made;
        return MakeThumbnail(path);
    });
    const std::string path = dir.file("a.jpg");
    WriteBytes(path, OrientedPhoto(1, false));
    ASSERT_TRUE(model.AddImage(path));
    model.setRowsLocked(true);
    const QVariant placeholder = Picture(model, 0);
    // Every event of the window's thread has run, and still nothing was made.
    bool handled = false;
    QMetaObject::invokeMethod(
        &model, [&] { handled = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled; }));
    EXPECT_EQ(made, 0);
    EXPECT_EQ(Picture(model, 0).value<QImage>(), placeholder.value<QImage>());
    model.setRowsLocked(false);
    EXPECT_EQ(ReadyPicture(model, 0, placeholder).value<QImage>().size(), QSize(48, 24));
    EXPECT_EQ(made, 1);
}

} // namespace
} // namespace kestrova
