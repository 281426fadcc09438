/*
 * Checks what a written JPEG carries besides its picture: orientation, colour profile, EXIF, XMP
 * and comments, both after a resize and when the original is kept, and how CMYK sources become
 * RGB. Sources are built by adding segments to a plain encoded photo, and the output is read back
 * by segment, through libexif or as pixels. The plain photo also serves as the reference, which
 * separates a change in the information from a change in the picture. The last tests try
 * ReadPhotoInfo directly and run the fuzzing check over good and malformed inputs.
 */
#include "engine/resize.h"
#include "engine/rules/photoinfo.h"
#include "fuzz/checks.h"
#include "support/bad_inputs.h"
#include "support/fixtures.h"
#include "support/jpegdecode.h"
#include "support/photo_fixtures.h"
#include "support/wholeimage.h"

#include <gtest/gtest.h>
#include <libexif/exif-data.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace kestrova {
namespace {

using testkit::ApplicationSegments;
using testkit::CameraExif;
using testkit::EncodeFixture;
using testkit::JpegFixture;
using testkit::ReadBytes;
using testkit::WithoutApplicationSegments;
using testkit::WithSegments;
using testkit::WriteBytes;

// Marker codes, the byte that follows 0xFF. APP0 holds the JFIF header, APP1 both EXIF and XMP,
// APP2 the ICC profile and COM a comment.
constexpr int kApp0 = 0xE0;
constexpr int kApp1 = 0xE1;
constexpr int kApp2 = 0xE2;
constexpr int kCom = 0xFE;

// libexif counts references. The pointer owns the one that exif_data_new hands out and gives it
// back when it goes.
struct ExifUnref {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};
using Exif = std::unique_ptr<ExifData, ExifUnref>;

// libexif's reading of the first EXIF segment of a written file; with
// `everyTag`, also the tags that do not belong in the IFD they are in.
Exif ReadExif(const std::vector<std::uint8_t>& jpeg, bool everyTag = false)
{
    // The identifier is six bytes, "Exif" and two NULs, the second being the literal's own
    // terminator. It sets EXIF apart from XMP, which uses the same marker, and the size is tested
    // first so that the comparison stays inside the segment.
    for (const JpegSegment& segment : ApplicationSegments(jpeg))
        if (segment.marker == kApp1 && segment.data.size() > 6 &&
            std::equal(segment.data.begin(), segment.data.begin() + 6, "Exif\0")) {
            // As stored: libexif adds no tags of its own.
            Exif exif(exif_data_new());
            // The options act while the data are loaded, so they have to be changed before
            // exif_data_load_data.
            exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
            if (everyTag)
                exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
            exif_data_load_data(exif.get(), segment.data.data(), static_cast<unsigned int>(segment.data.size()));
            return exif;
        }
    // An empty pointer means that the file has no EXIF segment. Tests that expect one assert the
    // pointer before they use it.
    return nullptr;
}

// Gives the tag's first value, or -1 when the tag is missing, so that presence and value fit in
// one comparison. The tag must be a SHORT or a LONG, because whatever is not a SHORT is read as
// four bytes.
long NumberIn(ExifData* exif, ExifIfd ifd, ExifTag tag)
{
    ExifEntry* entry = exif_content_get_entry(exif->ifd[ifd], tag);
    if (!entry)
        return -1;
    // The entry's bytes are still in the order of the file, so a big-endian 6 read as
    // little-endian would come out as 1536.
    const ExifByteOrder order = exif_data_get_byte_order(exif);
    return entry->format == EXIF_FORMAT_SHORT ? long(exif_get_short(entry->data, order))
                                              : long(exif_get_long(entry->data, order));
}

// An EXIF text counts its closing NUL, so "Kestrel" has size 8 and the last byte is dropped. Size
// 0 is handled apart because the unsigned subtraction would wrap. A missing tag gives an empty
// string.
std::string TextIn(ExifData* exif, ExifIfd ifd, ExifTag tag)
{
    ExifEntry* entry = exif_content_get_entry(exif->ifd[ifd], tag);
    return entry ? std::string(reinterpret_cast<const char*>(entry->data), entry->size > 0 ? entry->size - 1 : 0)
                 : std::string();
}

// The segments stay in the order ApplicationSegments gives them, so a test can compare number,
// order and content at once.
std::vector<JpegSegment> SegmentsWithMarker(const std::vector<std::uint8_t>& jpeg, int marker)
{
    std::vector<JpegSegment> found;
    for (const JpegSegment& segment : ApplicationSegments(jpeg))
        if (segment.marker == marker)
            found.push_back(segment);
    return found;
}

// Resizes `source` with `options` in a fresh folder and gives the bytes written
// and the result.
struct Resized {
    ResizeResult result;
    std::vector<std::uint8_t> bytes;
};
// The bytes are read back while the temporary folder is still in scope. Callers work on them and
// not on the path in the result.
Resized ResizeBytes(const std::vector<std::uint8_t>& source, const ResizeOptions& options)
{
    testkit::TempDir dir;
    WriteBytes(dir.file("photo.jpg"), source);
    Resized resized;
    resized.result = ResizeImageFile(JobFor(dir.file("photo.jpg"), options));
    resized.bytes = ReadBytes(resized.result.written);
    return resized;
}

// Takes a whole file in memory and gives its stored pixels; an orientation tag is for the test to
// consider.
Image24 DecodedPicture(const std::vector<std::uint8_t>& bytes)
{
    JpegImageFile file;
    file.LoadFromMemory(bytes);
    return std::get<Image24>(testkit::DecodeWholeImage(file));
}

// ---- Orientation -----------------------------------------------------------

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// Two corners are needed to pin an orientation down. Orientations 1 and 5 both show the stored top
// left at the top left, and only the corner shown at the top right tells them apart.
struct OrientationCase {
    int orientation;
    Corner showsTopLeft;  // the stored corner that shows at the top left
    Corner showsTopRight; // the stored corner that shows at the top right
};

// A 53 x 31 grey picture with a red block and a blue block in the corners
// that show top left and top right once `orientation` is applied.
std::vector<std::uint8_t> MarkedPhoto(const OrientationCase& c)
{
    // The sides differ, so an exchange of width and height shows in the result's dimensions.
    constexpr int width = 53;
    constexpr int height = 31;
    const auto inCorner = [](Corner corner, int x, int y) {
        // The blocks are 8 pixels wide. Reduced from 31 to 16 rows they still cover about 4, so a
        // pixel one step in from the edge lies well inside.
        const bool left = x < 8;
        const bool right = x >= width - 8;
        const bool top = y < 8;
        const bool bottom = y >= height - 8;
        switch (corner) {
        case Corner::TopLeft:
            return top && left;
        case Corner::TopRight:
            return top && right;
        case Corner::BottomLeft:
            return bottom && left;
        case Corner::BottomRight:
            return bottom && right;
        }
        return false;
    };
    Image24 image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Pixels are stored as blue, green, red, which makes index 2 the red one.
            std::uint8_t* bgr = image.row(y) + x * 3;
            // Grey first, then the marks over it. The two corners of a case differ, so neither
            // block covers the other.
            bgr[0] = bgr[1] = bgr[2] = 128;
            if (inCorner(c.showsTopLeft, x, y))
                bgr[0] = bgr[1] = 0, bgr[2] = 255;
            if (inCorner(c.showsTopRight, x, y))
                bgr[0] = 255, bgr[1] = bgr[2] = 0;
        }
    return JpegImageFile::EncodeToMemory(image, 95);
}

// The limits leave room for JPEG loss and resampling, yet the grey background passes neither this
// test nor IsBlue: 128 is not above 180 and not below 80.
bool IsRed(const Image24& image, int x, int y)
{
    const std::uint8_t* bgr = image.row(y) + x * 3;
    return bgr[2] > 180 && bgr[1] < 80 && bgr[0] < 80;
}

bool IsBlue(const Image24& image, int x, int y)
{
    const std::uint8_t* bgr = image.row(y) + x * 3;
    return bgr[0] > 180 && bgr[1] < 80 && bgr[2] < 80;
}

// One pixel in from the edges of the corner: the bottom right of a 27 x 16 picture is (25, 14).
std::pair<int, int> PixelIn(const Image24& image, Corner corner)
{
    const bool right = corner == Corner::TopRight || corner == Corner::BottomRight;
    const bool bottom = corner == Corner::BottomLeft || corner == Corner::BottomRight;
    return {right ? image.width() - 2 : 1, bottom ? image.height() - 2 : 1};
}

class Orientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(Orientation, IsCarriedAsATagOrTurnedIntoThePixels)
{
    const OrientationCase& c = GetParam();
    // Both sources hold the same compressed picture, so differences between their results come
    // from the EXIF segment.
    const auto plain = MarkedPhoto(c);
    const auto tagged = WithSegments(plain, {{kApp1, CameraExif(c.orientation, 53, 31)}});
    ResizeOptions options;
    options.size = 16;

    // As stored, with the orientation tag alone added to what the program wrote before.
    const Resized today = ResizeBytes(plain, options);
    const Resized kept = ResizeBytes(tagged, options);
    // Apart from its segments the output must equal that of the untagged photo: the tag may not
    // influence the pixels.
    EXPECT_EQ(WithoutApplicationSegments(kept.bytes), today.bytes);
    const auto exifs = SegmentsWithMarker(kept.bytes, kApp1);
    // Orientation 1 is what a viewer assumes without a tag, so no EXIF is written for it.
    if (c.orientation == 1) {
        EXPECT_TRUE(exifs.empty());
    } else {
        ASSERT_EQ(exifs.size(), 1u);
        EXPECT_EQ(exifs[0].data, OrientationOnlyExif(c.orientation));
        const Exif exif = ReadExif(kept.bytes);
        ASSERT_TRUE(exif);
        EXPECT_EQ(NumberIn(exif.get(), EXIF_IFD_0, EXIF_TAG_ORIENTATION), c.orientation);
        // One entry in IFD0: the make and the other tags of the camera's EXIF did not come along.
        EXPECT_EQ(exif->ifd[EXIF_IFD_0]->count, 1u);
    }
    // 53 * 16 / 31 is 27.35, rounded to 27. The target describes the stored pixels, whatever the
    // tag says.
    EXPECT_EQ(kept.result.target.width, 27);
    EXPECT_EQ(kept.result.target.height, 16);

    // Upright: the marks where a viewer shows them, and no tag.
    options.upright = true;
    const Resized upright = ResizeBytes(tagged, options);
    // The pixels are already turned. A remaining tag would make a viewer turn them a second time.
    EXPECT_TRUE(SegmentsWithMarker(upright.bytes, kApp1).empty());
    const Image24 picture = DecodedPicture(upright.bytes);
    // Orientations 5 to 8 exchange the sides, so 27 x 16 is written as 16 x 27.
    const bool turned = c.orientation >= 5;
    EXPECT_EQ(picture.width(), turned ? 16 : 27);
    EXPECT_EQ(picture.height(), turned ? 27 : 16);
    EXPECT_EQ(upright.result.target.width, picture.width());
    EXPECT_EQ(upright.result.target.height, picture.height());
    // The source's width is reported as stored, even for a photo that was turned on its side.
    EXPECT_EQ(upright.result.sourceWidth, 53);
    EXPECT_TRUE(IsRed(picture, 1, 1));
    EXPECT_TRUE(IsBlue(picture, picture.width() - 2, 1));

    // Turned from exactly today's picture.
    const Image24 stored = DecodedPicture(today.bytes);
    // In the file written without turning, the red mark must still be in the corner where the
    // source stored it.
    const auto [x, y] = PixelIn(stored, c.showsTopLeft);
    EXPECT_TRUE(IsRed(stored, x, y));
}

INSTANTIATE_TEST_SUITE_P(EveryOrientation, Orientation,
                         ::testing::Values(OrientationCase{1, Corner::TopLeft, Corner::TopRight},
                                           OrientationCase{2, Corner::TopRight, Corner::TopLeft},
                                           OrientationCase{3, Corner::BottomRight, Corner::BottomLeft},
                                           OrientationCase{4, Corner::BottomLeft, Corner::BottomRight},
                                           OrientationCase{5, Corner::TopLeft, Corner::BottomLeft},
                                           OrientationCase{6, Corner::BottomLeft, Corner::TopLeft},
                                           OrientationCase{7, Corner::BottomRight, Corner::TopRight},
                                           OrientationCase{8, Corner::TopRight, Corner::BottomRight}),
                         [](const auto& info) { return "Orientation" + std::to_string(info.param.orientation); });

// ---- ICC profile -----------------------------------------------------------

struct IccCase {
    const char* name;
    std::size_t descriptionLength; // makes the profile larger
    std::size_t pieceSize;         // how the source splits it
};

class IccProfile : public ::testing::TestWithParam<IccCase> {};

TEST_P(IccProfile, IsCarriedByteForByteSplitTheStandardWay)
{
    const IccCase& c = GetParam();
    const std::vector<std::uint8_t> profile = testkit::WideRgbProfile(c.descriptionLength);
    // Confirms that the requested description really enlarged the profile; otherwise the large
    // cases would test nothing new.
    ASSERT_GT(profile.size(), c.descriptionLength);
    const auto plain = EncodeFixture({41, 29});
    const auto source = WithSegments(plain, testkit::IccSegments(profile, c.pieceSize));
    ResizeOptions options;
    options.size = 13;
    const Resized written = ResizeBytes(source, options);

    // The profile is carried along and not applied: the compressed picture is the same as without
    // it.
    EXPECT_EQ(WithoutApplicationSegments(written.bytes), ResizeBytes(plain, options).bytes);
    // A segment's length field allows 65533 bytes of data, and 14 of them go to the ICC
    // identifier, the piece number and the count, which leaves 65519. Pieces of 100 or 40000 bytes
    // must therefore be joined and split anew, and a profile above 75001 bytes takes more than one
    // piece.
    EXPECT_EQ(SegmentsWithMarker(written.bytes, kApp2), testkit::IccSegments(profile, 65519));
    JpegImageFile back;
    back.LoadFromMemory(written.bytes);
    EXPECT_EQ(back.IccProfile(), profile);
}

INSTANTIATE_TEST_SUITE_P(Profiles, IccProfile,
                         ::testing::Values(IccCase{"RealProfileInOnePiece", 0, 65519},
                                           IccCase{"RealProfileInPiecesOf100", 0, 100},
                                           IccCase{"LargeProfileInPiecesOf65519", 75001, 65519},
                                           IccCase{"LargeProfileInPiecesOf40000", 75001, 40000}),
                         [](const auto& info) { return std::string(info.param.name); });

// A profile that cannot describe the output's RGB pixels is left out, and the
// result says so; the pixels are those of the same photo without it.
TEST(IccProfile, IsLeftOutWithAWarningWhenItCannotGoWithRgbPixels)
{
    const std::string unreadable = "the colour profile was left out: it cannot be read";
    std::vector<std::uint8_t> junk(3000);
    // A fixed formula keeps the test repeatable. The second term shifts the sequence now and then,
    // so it is not the same 256 bytes over and over.
    for (std::size_t i = 0; i < junk.size(); ++i)
        junk[i] = std::uint8_t(i * 31 + i / 251);
    std::vector<std::uint8_t> cut = testkit::WideRgbProfile();
    // The length field keeps its old value, so the profile now claims about twice the bytes it
    // has.
    cut.resize(cut.size() / 2);
    std::vector<std::uint8_t> lying = testkit::WideRgbProfile();
    // A profile begins with its length in four bytes, highest first, so one more in the third byte
    // counts 256.
    lying[2] = std::uint8_t(lying[2] + 1); // 256 bytes more than there are
    // The most the standard's pieces can hold: 255 of 65519 bytes, all junk.
    std::vector<std::uint8_t> huge(255 * std::size_t(65519));
    // The piece number and the count are one byte each, which limits a profile to 255 pieces: 255
    // * 65519 = 16707345 bytes.
    for (std::size_t i = 0; i < huge.size(); ++i)
        huge[i] = std::uint8_t(i * 7 + i / 4093);
    struct Case {
        const char* what;
        JpegFixture::Kind kind;
        std::vector<std::uint8_t> profile;
        std::string warning;
    };
    const Case cases[] = {
        {"random bytes", JpegFixture::Kind::Colour, junk, unreadable},
        {"cut short", JpegFixture::Kind::Colour, cut, unreadable},
        {"length field says more", JpegFixture::Kind::Colour, lying, unreadable},
        {"16.7 MB of junk in 255 pieces", JpegFixture::Kind::Colour, huge, unreadable},
        {"CMYK profile on a colour photo", JpegFixture::Kind::Colour, testkit::FlatCmykProfile(200, 30, 30),
         "the colour profile was left out: it is for CMYK pixels, and the result's are RGB"},
        {"grey profile on a greyscale photo", JpegFixture::Kind::Greyscale, testkit::GreyProfile(),
         "the colour profile was left out: it is for grey pixels, and the result's are RGB"},
    };
    ResizeOptions options;
    options.size = 13;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reference has the same kind as the source, since the greyscale case must be compared
        // with a greyscale photo.
        const auto plain = EncodeFixture({41, 29, c.kind});
        const Resized written = ResizeBytes(WithSegments(plain, testkit::IccSegments(c.profile, 65519)), options);
        EXPECT_TRUE(SegmentsWithMarker(written.bytes, kApp2).empty());
        // The whole list is compared, so a second warning or a repeated one would fail as well.
        EXPECT_EQ(written.result.warnings, std::vector<std::string>{c.warning});
        EXPECT_EQ(written.bytes, ResizeBytes(plain, options).bytes);
    }
}

TEST(IccProfile, AnRgbProfileGoesWithoutAWarning)
{
    // The profile comes in pieces of 100 bytes: joining them must not give a warning either.
    const auto source = WithSegments(EncodeFixture({41, 29}), testkit::IccSegments(testkit::WideRgbProfile(), 100));
    EXPECT_TRUE(ResizeBytes(source, ResizeOptions{}).result.warnings.empty());
}

// ---- Keep metadata ---------------------------------------------------------

const char kXmpHeader[] = "http://ns.adobe.com/xap/1.0/";

// sizeof counts the literal's closing NUL, which belongs to the XMP identifier. With strlen the
// segment would be one byte short and would not be recognised as XMP.
JpegSegment Xmp(const std::string& body)
{
    const std::string data = std::string(kXmpHeader, sizeof kXmpHeader) + body;
    return {kApp1, {data.begin(), data.end()}};
}

struct MetadataCase {
    const char* name;
    MetadataMode mode;
    bool upright;
    bool bigEndian;
};

class KeepMetadata : public ::testing::TestWithParam<MetadataCase> {};

TEST_P(KeepMetadata, CopiesWhatTheModeSays)
{
    const MetadataCase& c = GetParam();
    // Two packets that differ in what they tell: this one holds a GPS position and the next does
    // not. Without location this one must go as a whole while the other stays.
    const JpegSegment located = Xmp("<x:xmpmeta><exif:GPSLatitude>51,30N</exif:GPSLatitude></x:xmpmeta>");
    const JpegSegment rated = Xmp("<x:xmpmeta><xmp:Rating>4</xmp:Rating></x:xmpmeta>");
    const JpegSegment comment{kCom, {'h', 'a', 'r', 'b', 'o', 'u', 'r'}};
    const auto plain = EncodeFixture({61, 37});
    const auto source = WithSegments(plain, {{kApp1, CameraExif(6, 61, 37, c.bigEndian)}, located, rated, comment});
    ResizeOptions options;
    options.size = 17;
    options.metadata = c.mode;
    options.upright = c.upright;
    const Resized written = ResizeBytes(source, options);
    // 61 * 17 / 37 is 28.03, so the stored picture becomes 28 x 17. Orientation 6 exchanges the
    // sides when the pixels are turned.
    const int width = c.upright ? 17 : 28;
    const int height = c.upright ? 28 : 17;
    ASSERT_EQ(written.result.target.width, width);
    ASSERT_EQ(written.result.target.height, height);

    const Exif exif = ReadExif(written.bytes);
    const auto segments = ApplicationSegments(written.bytes);
    const auto has = [&](const JpegSegment& segment) {
        return std::find(segments.begin(), segments.end(), segment) != segments.end();
    };
    // Without metadata nothing is left but the orientation, and that only while the pixels are not
    // turned. The single small EXIF segment is then the first APP1.
    if (c.mode == MetadataMode::None) {
        EXPECT_FALSE(has(rated));
        EXPECT_FALSE(has(comment));
        EXPECT_FALSE(has(located));
        if (c.upright)
            EXPECT_FALSE(exif);
        else
            EXPECT_EQ(SegmentsWithMarker(written.bytes, kApp1)[0].data, OrientationOnlyExif(6));
        return;
    }
    ASSERT_TRUE(exif);
    // The EXIF keeps the camera's byte order. NumberIn follows it, so the values below are read
    // correctly in both.
    EXPECT_EQ(exif_data_get_byte_order(exif.get()), c.bigEndian ? EXIF_BYTE_ORDER_MOTOROLA : EXIF_BYTE_ORDER_INTEL);
    EXPECT_EQ(TextIn(exif.get(), EXIF_IFD_0, EXIF_TAG_MAKE), "Kestrel");
    EXPECT_EQ(TextIn(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL), "2024:05:17 10:42:07");
    // The dimensions in the EXIF are rewritten for the new picture: 28 and 17 instead of the
    // camera's 61 and 37.
    EXPECT_EQ(NumberIn(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), width);
    EXPECT_EQ(NumberIn(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION), height);
    // The tag must go once the pixels are upright, and must stay at 6 while they are not.
    EXPECT_EQ(NumberIn(exif.get(), EXIF_IFD_0, EXIF_TAG_ORIENTATION), c.upright ? -1 : 6);
    // In libexif's structure, size is the number of thumbnail bytes. The old thumbnail would show
    // the picture before the resize.
    EXPECT_EQ(exif->size, 0u) << "the thumbnail is gone";
    EXPECT_EQ(exif->ifd[EXIF_IFD_1]->count, 0u);
    const bool location = c.mode == MetadataMode::All;
    EXPECT_EQ(exif->ifd[EXIF_IFD_GPS]->count > 0, location);
    EXPECT_EQ(has(located), location);
    EXPECT_TRUE(has(rated));
    EXPECT_TRUE(has(comment));
    // The EXIF and the rated packet make two, and the packet with the position is the third.
    EXPECT_EQ(SegmentsWithMarker(written.bytes, kApp1).size(), location ? 3u : 2u);
    EXPECT_EQ(
        WithoutApplicationSegments(written.bytes).size(), written.bytes.size() - [&] {
            // A segment takes four bytes besides its data, two for the marker and two for the
            // length: the 7 letters of the comment occupy 11. APP0 is not counted, because
            // WithoutApplicationSegments leaves it in.
            std::size_t extra = 0;
            for (const JpegSegment& segment : segments)
                if (segment.marker != kApp0)
                    extra += segment.data.size() + 4;
            return extra;
        }());
}

INSTANTIATE_TEST_SUITE_P(Modes, KeepMetadata,
                         ::testing::Values(MetadataCase{"None", MetadataMode::None, false, false},
                                           MetadataCase{"NoneUpright", MetadataMode::None, true, false},
                                           MetadataCase{"All", MetadataMode::All, false, false},
                                           MetadataCase{"AllBigEndian", MetadataMode::All, false, true},
                                           MetadataCase{"AllUpright", MetadataMode::All, true, false},
                                           MetadataCase{"NoLocation", MetadataMode::NoLocation, false, false},
                                           MetadataCase{"NoLocationBigEndian", MetadataMode::NoLocation, false, true},
                                           MetadataCase{"NoLocationUpright", MetadataMode::NoLocation, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where IFD0 of the TIFF block in EXIF segment `exif` says the next directory
// (IFD1) starts; 0 when there is none.
std::uint32_t NextAfterIfd0(const std::vector<std::uint8_t>& exif)
{
    // Skips the six-byte EXIF identifier. Offsets in a TIFF block count from its own first byte,
    // so the sums below are made on this pointer. The segment must be complete, as the offsets are
    // followed as they stand.
    const std::uint8_t* tiff = exif.data() + 6;
    // The block starts with "MM" for big-endian and "II" for little-endian.
    const bool bigEndian = tiff[0] == 'M';
    const auto number = [&](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        // Byte i is shifted by 8 * i bits in little-endian and from the other end in big-endian:
        // the bytes 00 08 are 8 in big-endian order and 2048 in little-endian.
        for (int i = 0; i < bytes; ++i)
            value |= std::uint32_t(tiff[at + std::size_t(i)]) << (8 * (bigEndian ? bytes - 1 - i : i));
        return value;
    };
    const std::uint32_t ifd0 = number(4, 4);
    // A directory is a two-byte count, 12 bytes for each entry and then the offset of the next
    // directory. With IFD0 at 8 and 3 entries that offset stands at 8 + 2 + 36 = 46.
    return number(ifd0 + 2 + 12 * number(ifd0, 2), 4);
}

// The thumbnail's directory describes a picture that is no longer there: none
// of it is kept, however many tags a camera put in it.
TEST(KeepMetadata, LeavesNoThumbnailDirectory)
{
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const std::vector<std::uint8_t> cameraExif = CameraExif(1, 61, 37, bigEndian);
        // As read from the camera: IFD1 holds the thumbnail's description
        // besides its offset and length, which libexif takes as the thumbnail.
        ASSERT_NE(NextAfterIfd0(cameraExif), 0u);
        // The source is examined first: that the directory is gone afterwards proves something
        // only if it was there with all these tags.
        const Exif read = ReadExif(WithSegments(EncodeFixture({61, 37}), {{kApp1, cameraExif}}));
        ASSERT_TRUE(read);
        EXPECT_EQ(NumberIn(read.get(), EXIF_IFD_1, EXIF_TAG_COMPRESSION), 6);
        EXPECT_EQ(NumberIn(read.get(), EXIF_IFD_1, EXIF_TAG_RESOLUTION_UNIT), 2);
        EXPECT_NE(exif_content_get_entry(read->ifd[EXIF_IFD_1], EXIF_TAG_X_RESOLUTION), nullptr);
        EXPECT_NE(exif_content_get_entry(read->ifd[EXIF_IFD_1], EXIF_TAG_Y_RESOLUTION), nullptr);
        EXPECT_GT(read->size, 0u) << "the thumbnail";

        ResizeOptions options;
        options.size = 17;
        options.metadata = MetadataMode::All;
        const Resized written = ResizeBytes(WithSegments(EncodeFixture({61, 37}), {{kApp1, cameraExif}}), options);
        const auto exifs = SegmentsWithMarker(written.bytes, kApp1);
        ASSERT_EQ(exifs.size(), 1u);
        // Read from the raw bytes, because libexif would show an empty directory and a missing one
        // alike.
        EXPECT_EQ(NextAfterIfd0(exifs[0].data), 0u) << "IFD0 is the last directory";
        // Read with tags that do not belong where they stand, so that a leftover one is counted
        // and not quietly passed over.
        const Exif kept = ReadExif(written.bytes, true);
        ASSERT_TRUE(kept);
        EXPECT_EQ(TextIn(kept.get(), EXIF_IFD_0, EXIF_TAG_MAKE), "Kestrel");
        EXPECT_EQ(kept->ifd[EXIF_IFD_1]->count, 0u);
        EXPECT_EQ(kept->size, 0u);
    }
}

// "http://ns.adobe.com/xmp/extension/\0", the GUID, the full length and the
// offset, then that piece of the packet.
JpegSegment ExtendedXmpPiece(const std::string& packet, std::size_t offset, std::size_t length)
{
    // As an array, so that sizeof includes the NUL that ends the identifier.
    const char header[] = "http://ns.adobe.com/xmp/extension/";
    std::string data(header, sizeof header);
    // The 32 characters are the same in each piece, which marks the pieces as parts of one packet.
    data += "0123456789ABCDEF0123456789ABCDEF";
    // Both numbers are written as four bytes, highest first: 353 becomes 00 00 01 61. The length
    // is that of the whole packet, so a reader can tell that a piece is missing.
    for (const std::size_t value : {packet.size(), offset})
        for (int shift = 24; shift >= 0; shift -= 8)
            data += char((value >> shift) & 0xFF);
    // substr stops at the end of the packet, so a caller may ask for more than is left and get the
    // rest.
    data += packet.substr(offset, length);
    return {kApp1, {data.begin(), data.end()}};
}

// Only well-formed XMP is carried; the rest is left out with a warning.
TEST(KeepMetadata, CarriesXmpOnlyWhenItIsWellFormed)
{
    const std::string malformed = "the XMP information was left out: it is not well-formed XML";
    // 353 characters in all, so a first piece of 200 leaves 153 for the second.
    const std::string extended = "<x:xmpmeta><rdf:Description xmp:Note='" + std::string(300, 'n') + "'/></x:xmpmeta>";
    struct Case {
        const char* what;
        std::vector<JpegSegment> xmp;
        bool kept;
    };
    // The prefixes in these packets are not declared, yet they count as well-formed: the rule is
    // about XML syntax, not namespaces. The padded packet needs its length, 12 characters and 3
    // NULs, because a string made from the literal alone would end at the first NUL.
    const Case cases[] = {
        {"a packet", {Xmp("<?xpacket begin='' id='W5M0'?><x:xmpmeta><a>1</a></x:xmpmeta><?xpacket end='w'?>")}, true},
        {"a packet padded with NULs", {Xmp(std::string("<x:xmpmeta/>\0\0\0", 15))}, true},
        {"an extended packet in two pieces",
         {ExtendedXmpPiece(extended, 0, 200), ExtendedXmpPiece(extended, 200, 1000)},
         true},
        {"garbage", {Xmp("\x01\xFE<<<&&& not xml")}, false},
        {"a packet cut short", {Xmp("<x:xmpmeta><xmp:Rating>4</xmp:Rat")}, false},
        {"an extended packet missing a piece", {ExtendedXmpPiece(extended, 0, 200)}, false},
    };
    ResizeOptions options;
    options.size = 17;
    options.metadata = MetadataMode::All;
    const auto plain = EncodeFixture({61, 37});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Resized written = ResizeBytes(WithSegments(plain, c.xmp), options);
        // The source has no EXIF, so its APP1 segments are the XMP alone. They must come through
        // unchanged and in order, or not at all.
        EXPECT_EQ(SegmentsWithMarker(written.bytes, kApp1), c.kept ? c.xmp : std::vector<JpegSegment>{});
        EXPECT_EQ(written.result.warnings, c.kept ? std::vector<std::string>{} : std::vector<std::string>{malformed});
    }
}

// A pointer that loops back to IFD0 makes libexif read IFD0's tags into the
// Exif IFD too; with upright pixels no orientation may remain in either.
TEST(KeepMetadata, UprightLeavesNoOrientationAnywhere)
{
    using testkit::TiffEntry;
    using testkit::TiffIfd;
    for (const bool bigEndian : {false, true}) {
        // The tags are make, orientation and the pointer to the Exif IFD. The pointer's last
        // number is the index of the directory it leads to, here IFD0 itself, and -1 means that no
        // directory follows. "Kestrel" with its NUL makes the count 8.
        const TiffIfd loop{{{0x010F, 2, 8, testkit::AsciiValue("Kestrel")},
                            {0x0112, 3, 1, testkit::ShortValue(6, bigEndian)},
                            {0x8769, 4, 1, {}, 0}},
                           -1};
        const auto source = WithSegments(EncodeFixture({61, 37}), {{kApp1, testkit::ExifData({loop}, {}, bigEndian)}});
        ResizeOptions options;
        options.size = 17;
        options.upright = true;
        options.metadata = MetadataMode::All;
        const Resized written = ResizeBytes(source, options);
        // An orientation inside the Exif IFD is out of place, and libexif would hide it by
        // default; reading every tag brings it to light.
        const Exif exif = ReadExif(written.bytes, true);
        ASSERT_TRUE(exif);
        EXPECT_EQ(TextIn(exif.get(), EXIF_IFD_0, EXIF_TAG_MAKE), "Kestrel");
        for (int ifd = 0; ifd < EXIF_IFD_COUNT; ++ifd)
            EXPECT_EQ(exif_content_get_entry(exif->ifd[ifd], EXIF_TAG_ORIENTATION), nullptr) << "IFD " << ifd;
        // Unturned, the width would be 28, so 17 shows that the orientation was found in spite of
        // the loop.
        EXPECT_EQ(written.result.target.width, 17) << "turned upright";
    }
}

TEST(KeepMetadata, MalformedExifGivesWayToTheOrientationAlone)
{
    // IFD0 holds orientation 8 and is its own next directory and Exif IFD.
    testkit::TiffIfd loop{{{0x0112, 3, 1, testkit::ShortValue(8)}, {0x8769, 4, 1, {}, 0}}, 0};
    const auto source = WithSegments(EncodeFixture({30, 20}), {{kApp1, testkit::ExifData({loop})}});
    // In this case the loop also runs through the next-directory link. Asking to keep the metadata
    // changes nothing: the orientation has to survive in each mode, as a viewer would otherwise
    // show the photo on its side.
    for (const MetadataMode mode : {MetadataMode::None, MetadataMode::NoLocation, MetadataMode::All}) {
        ResizeOptions options;
        options.size = 10;
        options.metadata = mode;
        const Resized written = ResizeBytes(source, options);
        const Exif exif = ReadExif(written.bytes);
        ASSERT_TRUE(exif);
        EXPECT_EQ(NumberIn(exif.get(), EXIF_IFD_0, EXIF_TAG_ORIENTATION), 8);
    }
}

// ---- CMYK and YCCK ---------------------------------------------------------

struct CmykCase {
    const char* name;
    JpegFixture::Kind kind;
    bool profile;
};

class CmykSource : public ::testing::TestWithParam<CmykCase> {};

TEST_P(CmykSource, DecodesToTheExpectedColours)
{
    const CmykCase& c = GetParam();
    JpegFixture fixture{23, 19, c.kind};
    // The best quality keeps the coding loss small enough for the narrow limit below.
    fixture.quality = 100;
    auto bytes = EncodeFixture(fixture);
    // The flat profile maps whatever ink it is given to one colour. Finding that colour in the
    // picture proves that the profile was used and not the plain conversion.
    if (c.profile)
        bytes = WithSegments(bytes, testkit::IccSegments(testkit::FlatCmykProfile(200, 40, 90), 1000));
    JpegImageFile file;
    file.LoadFromMemory(bytes);
    EXPECT_TRUE(file.Cmyk());
    const Image24 picture = std::get<Image24>(testkit::DecodeWholeImage(file, true));
    int worst = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            for (int channel = 0; channel < 3; ++channel) {
                // Stored as Adobe does, 255 - ink: what is left is the stored value.
                const int expected =
                    c.profile ? (channel == 0   ? 200
                                 : channel == 1 ? 40
                                                : 90)
                              : testkit::PatternSample(x, y, channel) * testkit::PatternSample(x, y, 3) / 255;
                // Channel 0 is red, but a pixel's bytes run blue, green, red, hence the index
                // counted down from 2.
                worst = std::max(worst, std::abs(picture.row(y)[x * 3 + 2 - channel] - expected));
            }
    // Judged by the single worst sample and not by an average, so one wrong pixel is enough to
    // fail.
    EXPECT_LE(worst, 4);

    // The output is an ordinary RGB file with no profile.
    ResizeOptions options;
    options.size = 11;
    const Resized written = ResizeBytes(bytes, options);
    EXPECT_EQ(testkit::ReadJpegFacts(written.bytes).components, 3);
    // The source's CMYK profile must not follow, since it does not describe the RGB pixels
    // written.
    EXPECT_TRUE(SegmentsWithMarker(written.bytes, kApp2).empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, CmykSource,
                         ::testing::Values(CmykCase{"Cmyk", JpegFixture::Kind::Cmyk, false},
                                           CmykCase{"CmykWithProfile", JpegFixture::Kind::Cmyk, true},
                                           CmykCase{"Ycck", JpegFixture::Kind::Ycck, false},
                                           CmykCase{"YcckWithProfile", JpegFixture::Kind::Ycck, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Keeping the original ---------------------------------------------------

struct KeptCase {
    const char* name;
    MetadataMode metadata;
    bool upright;
    int orientation; // the source's, 0 for none in its EXIF
    JpegFixture fixture;
    // What the file written holds.
    bool kept;          // the source's own picture, or a resized one
    // The value -1 is what NumberIn gives for a missing tag, so the two are compared directly.
    int orientationTag; // -1 for none
    bool camera;        // the make and the rest of the camera's EXIF
    bool location;      // the GPS position, in EXIF and XMP
};

// `plain` carrying `segments`, with a phone's video after its end.
std::vector<std::uint8_t> WithVideoAfter(const std::vector<std::uint8_t>& plain,
                                         const std::vector<JpegSegment>& segments)
{
    auto source = WithSegments(plain, segments);
    const std::string tail = "....ftypmp42 a phone's video";
    // Added behind the marker that ends the JPEG, where a decoder has already stopped reading.
    source.insert(source.end(), tail.begin(), tail.end());
    return source;
}

// Keeping the original when it is smaller, for a result larger than its
// source: an enlargement at the best quality.
ResizeOptions KeepingOptions()
{
    ResizeOptions options;
    // A shorter side of 30 becomes 200, so 40 x 30 grows to 267 x 200. That many more pixels at
    // quality 100 take more bytes than the small source.
    options.size = 200;
    options.quality = 100;
    options.neverBigger = true;
    return options;
}

class KeepTheOriginal : public ::testing::TestWithParam<KeptCase> {};

// A source kept because its result would be larger is the result: it carries
// only the information the options keep, its tables and scans copied byte for
// byte (what follows its end, such as a phone's video, left out); a photo that
// must be turned upright is resized instead.
TEST_P(KeepTheOriginal, CarriesOnlyTheInformationTheOptionsKeep)
{
    const KeptCase& c = GetParam();
    // A CMYK file keeps its Adobe segment, which says how its inks are stored.
    const bool cmyk = c.fixture.kind == JpegFixture::Kind::Cmyk;
    // The RGB profile would not suit CMYK inks, so that source gets none, and an empty profile is
    // expected back.
    const auto profile = cmyk ? std::vector<std::uint8_t>() : testkit::WideRgbProfile();
    const JpegSegment located = Xmp("<x:xmpmeta><exif:GPSLatitude>51,30N</exif:GPSLatitude></x:xmpmeta>");
    const JpegSegment rated = Xmp("<x:xmpmeta><xmp:Rating>4</xmp:Rating></x:xmpmeta>");
    const JpegSegment comment{kCom, {'h', 'a', 'r', 'b', 'o', 'u', 'r'}};
    const auto plain = EncodeFixture(c.fixture);
    std::vector<JpegSegment> segments = testkit::IccSegments(profile, 1000);
    // These come after the ICC pieces, so the information has to be found wherever it stands in
    // the file.
    for (const JpegSegment& segment : {JpegSegment{kApp1, CameraExif(c.orientation, 40, 30)}, located, rated, comment})
        segments.push_back(segment);
    const auto source = WithVideoAfter(plain, segments);

    testkit::TempDir dir;
    const std::string path = dir.file("photo.jpg");
    WriteBytes(path, source);
    ResizeOptions options = KeepingOptions();
    options.metadata = c.metadata;
    options.upright = c.upright;
    const ResizeResult result = ResizeImageFile(JobFor(path, options));
    EXPECT_EQ(result.written, dir.file("photo_small.jpg"));
    const auto written = ReadBytes(result.written);
    EXPECT_EQ(result.bytes, written.size());
    EXPECT_EQ(result.kept, c.kept);
    JpegImageFile file;
    file.LoadFromMemory(written);
    if (c.kept) {
        // Compared with the plain photo, not with the source: this also shows that the video
        // behind the end is gone.
        EXPECT_EQ(WithoutApplicationSegments(written), WithoutApplicationSegments(plain));
        // 0xEE is APP14, the Adobe segment. The comparison above leaves application segments out,
        // so this one is checked by itself.
        EXPECT_EQ(SegmentsWithMarker(written, 0xEE), SegmentsWithMarker(plain, 0xEE)); // Adobe's transform
        EXPECT_EQ(file.IccProfile(), profile);
        EXPECT_EQ(file.Width(), 40);
    } else {
        EXPECT_EQ(file.Width(), 200); // turned upright: 30 x 40 shown, 200 pixels wide
        EXPECT_EQ(file.Height(), 267);
    }

    const Exif exif = ReadExif(written);
    // EXIF is written when there is an orientation to record or camera data to keep. With neither,
    // there must be no segment, not an empty one.
    ASSERT_EQ(bool(exif), c.orientationTag >= 0 || c.camera);
    if (exif) {
        EXPECT_EQ(NumberIn(exif.get(), EXIF_IFD_0, EXIF_TAG_ORIENTATION), c.orientationTag);
        EXPECT_EQ(TextIn(exif.get(), EXIF_IFD_0, EXIF_TAG_MAKE), c.camera ? "Kestrel" : "");
        EXPECT_EQ(exif->ifd[EXIF_IFD_GPS]->count > 0, c.location);
        EXPECT_EQ(exif->size, 0u) << "the thumbnail is gone";
    }
    const auto kept = ApplicationSegments(written);
    const auto has = [&](const JpegSegment& segment) {
        return std::find(kept.begin(), kept.end(), segment) != kept.end();
    };
    EXPECT_EQ(has(rated), c.metadata != MetadataMode::None);
    EXPECT_EQ(has(comment), c.metadata != MetadataMode::None);
    // The position can leave by two ways, the GPS directory checked above and this XMP packet, and
    // both must agree with the case.
    EXPECT_EQ(has(located), c.location);
}

JpegFixture KeptFixture(JpegFixture::Kind kind = JpegFixture::Kind::Colour, bool progressive = false)
{
    JpegFixture fixture{40, 30, kind, progressive};
    // The sequential form gets restart intervals, so its scan data contain markers that the copy
    // must carry through. The progressive form goes without and has several scans instead.
    fixture.restartRows = progressive ? 0 : 1;
    return fixture;
}

INSTANTIATE_TEST_SUITE_P(
    Options, KeepTheOriginal,
    ::testing::Values(
        KeptCase{"None", MetadataMode::None, false, 6, KeptFixture(), true, 6, false, false},
        KeptCase{"NoneProgressive", MetadataMode::None, false, 6, KeptFixture(JpegFixture::Kind::Colour, true), true, 6,
                 false, false},
        KeptCase{"NoneCmyk", MetadataMode::None, false, 6, KeptFixture(JpegFixture::Kind::Cmyk), true, 6, false, false},
        KeptCase{"UprightTurns", MetadataMode::None, true, 6, KeptFixture(), false, -1, false, false},
        KeptCase{"UprightAlready", MetadataMode::None, true, 1, KeptFixture(), true, -1, false, false},
        KeptCase{"NoLocation", MetadataMode::NoLocation, false, 6, KeptFixture(), true, 6, true, false},
        KeptCase{"NoLocationUprightAlready", MetadataMode::NoLocation, true, 0, KeptFixture(), true, -1, true, false},
        KeptCase{"All", MetadataMode::All, false, 6, KeptFixture(), true, 6, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Overwriting keeps the original itself: it stays byte for byte, with all it
// carries (nothing new is written that could leak it).
TEST(KeepTheOriginal, OverwritingLeavesTheOriginalUntouched)
{
    const auto source = WithVideoAfter(EncodeFixture(KeptFixture()),
                                       {JpegSegment{kApp1, CameraExif(6, 40, 30)}, JpegSegment{kCom, {'h', 'i'}}});
    testkit::TempDir dir;
    const std::string path = dir.file("photo.jpg");
    WriteBytes(path, source);
    ResizeOptions options = KeepingOptions();
    options.mode = OutputMode::Overwrite;
    const ResizeResult result = ResizeImageFile(JobFor(path, options));
    EXPECT_TRUE(result.kept);
    // The size is that of the whole file, video included, unlike a copy under another name, which
    // is counted after trimming.
    EXPECT_EQ(result.bytes, source.size());
    EXPECT_EQ(ReadBytes(path), source);
}

// Whether the source is smaller than its result is asked of the source as it
// would be kept: a few kilobytes of picture under a camera's padding of
// hundreds is kept, without the padding.
TEST(KeepTheOriginal, ComparesTheSizeOfTheCopyAsKept)
{
    // 180000 bytes of comments. One comment segment cannot hold more than 65533, so the padding is
    // spread over three.
    std::vector<JpegSegment> padding(3, JpegSegment{kCom, std::vector<std::uint8_t>(60000, ' ')});
    padding.push_back({kApp1, CameraExif(6, 40, 30)});
    const auto plain = EncodeFixture({40, 30});
    const auto source = WithSegments(plain, padding);
    ResizeOptions options;
    options.size = 200;
    options.quality = 100;
    const Resized resized = ResizeBytes(source, options);
    // The point of the set-up: the enlarged picture is smaller than the padded source, so
    // comparing it with the size of the file on disk would choose the resize.
    ASSERT_LT(resized.bytes.size(), source.size());

    options.neverBigger = true;
    const Resized kept = ResizeBytes(source, options);
    EXPECT_TRUE(kept.result.kept);
    // Freed of its padding, the source is smaller than the enlargement, and that is why it is
    // kept.
    EXPECT_LT(kept.bytes.size(), resized.bytes.size());
    EXPECT_EQ(WithoutApplicationSegments(kept.bytes), WithoutApplicationSegments(plain));
    // With the metadata option at its default, the camera's EXIF shrinks to its orientation, as it
    // does in a resized file.
    EXPECT_EQ(SegmentsWithMarker(kept.bytes, kApp1), (std::vector<JpegSegment>{{kApp1, OrientationOnlyExif(6)}}));
}

// Everything the output's information is made from comes from one reading of
// the file.
TEST(PhotoInformation, IsReadOnceWithAllTheOutputNeeds)
{
    const std::vector<std::uint8_t> profile = testkit::WideRgbProfile();
    const JpegSegment rated = Xmp("<x:xmpmeta><xmp:Rating>4</xmp:Rating></x:xmpmeta>");
    const JpegSegment comment{kCom, {'q', 'u', 'a', 'y'}};
    std::vector<JpegSegment> segments = testkit::IccSegments(profile, 500);
    // One comment goes before the EXIF and another after the last ICC piece, so reading must
    // neither start late nor stop early.
    segments.insert(segments.begin(), {{kCom, {'f', 'i', 'r', 's', 't'}}, {kApp1, CameraExif(6, 45, 23)}, rated});
    segments.push_back(comment);
    JpegImageFile file;
    file.LoadFromMemory(WithSegments(EncodeFixture({45, 23}), segments));

    const PhotoInfo info = ReadPhotoInfo(file);
    EXPECT_EQ(info.orientation, 6);
    EXPECT_FALSE(info.cmyk);
    EXPECT_EQ(info.iccProfile, profile);
    // The pieces joined without a gap, which is a different matter from a profile that is simply
    // absent.
    EXPECT_FALSE(info.iccProfileBroken);
    ASSERT_TRUE(info.exif);
    EXPECT_EQ(TextIn(info.exif.get(), EXIF_IFD_0, EXIF_TAG_MAKE), "Kestrel");
    // Still the camera's own number: reading does not adjust the EXIF to an output size.
    EXPECT_EQ(NumberIn(info.exif.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), 45);
    // XMP and comments share one list in the order of the file. Index 0 is the comment inserted at
    // the front, and the EXIF and ICC segments are not repeated here.
    EXPECT_EQ(info.xmpAndComments, (std::vector<JpegSegment>{segments[0], rated, comment}));
}

TEST(PhotoInformation, AFileWithoutAnyIsPlain)
{
    JpegImageFile file;
    file.LoadFromMemory(EncodeFixture({45, 23, JpegFixture::Kind::Cmyk}));
    const PhotoInfo info = ReadPhotoInfo(file);
    // A photo without the tag is treated as orientation 1, so the code that turns pixels needs no
    // separate case for it.
    EXPECT_EQ(info.orientation, 1);
    EXPECT_TRUE(info.cmyk);
    EXPECT_TRUE(info.iccProfile.empty());
    EXPECT_FALSE(info.exif);
    EXPECT_TRUE(info.xmpAndComments.empty());
}

// The fuzzing harness's check, which reads, turns and writes the photo
// information with options picked by the input's length, holds for the
// malformed segments and for photos carrying every kind of information.
TEST(PhotoInformation, FuzzCheckHoldsForPhotosWithInformation)
{
    // Malformed segments come first, then 8 orientations with 6 comment lengths each, 48 photos,
    // and last a photo with a profile in many pieces.
    std::vector<std::vector<std::uint8_t>> inputs;
    for (const testkit::BadInput& input : testkit::BadInputs())
        inputs.push_back(input.bytes);
    const auto photo = EncodeFixture({33, 7});
    for (int orientation = 1; orientation <= 8; ++orientation)
        for (const std::size_t padding : {0, 1, 2, 3, 4, 5}) {
            // The comment is 1 to 6 bytes long, which gives six consecutive input lengths for an
            // orientation and so a different choice of options for the same content.
            const JpegSegment comment{kCom, std::vector<std::uint8_t>(padding + 1, 'x')};
            inputs.push_back(WithSegments(photo, {{kApp1, CameraExif(orientation, 33, 7, orientation > 4)},
                                                  Xmp("<exif:GPSLatitude>1</exif:GPSLatitude>"),
                                                  comment}));
        }
    // Small pieces of 97 bytes make the joining of the profile part of the check.
    inputs.push_back(WithSegments(photo, testkit::IccSegments(testkit::WideRgbProfile(), 97)));
    // MessageOf turns an exception into its text, so a failure names what went wrong and the loop
    // goes on to the next input.
    for (const auto& input : inputs)
        EXPECT_EQ(testkit::MessageOf([&] { fuzz::CheckResize(input.data(), input.size()); }), "(no error)");
}

} // namespace
} // namespace kestrova
