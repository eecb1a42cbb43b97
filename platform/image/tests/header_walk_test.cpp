// The JPEG and PNG header walks over files whose headers declare, repeat or
// skip much: each file is answered as its sound counterpart is, from the
// few bytes the walk reads, or refused at the walk's stated bound.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "image/jpeg_probe.h"
#include "image/png_probe.h"
#include "image_testing/header_files.h"

namespace {

using image_testing::SparseFile;

// A folder of the test's own, removed with what it holds however the test ends.
class Folder {
 public:
  Folder() : path_(testing::TempDir() + "/header_walk_" + std::to_string(getpid())) {
    std::filesystem::create_directories(path_);
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  std::string Write(const std::string& name, const SparseFile& file) const {
    const std::string path = path_ + "/" + name;
    EXPECT_TRUE(image_testing::WriteSparse(path, file)) << name;
    return path;
  }

 private:
  std::string path_;
};

constexpr uint64_t kMiB = uint64_t{1} << 20;

enum class Answer { kAsSound, kProfileRefused, kTooLong };

struct Case {
  const char* name;
  SparseFile file;
  Answer answer;
};

TEST(HeaderWalk, JpegHeadersThatSkipOrRepeatMuchAreAnsweredOrRefusedAtTheBound) {
  const Case cases[] = {
      {"sound", image_testing::JpegWithSegments(0), Answer::kAsSound},
      {"300 MB of comments before the frame", image_testing::JpegWithComments(4578 * 65537), Answer::kAsSound},
      {"small segments up to the bound", image_testing::JpegWithSegments(image::kMaxHeaderSegments - 10),
       Answer::kAsSound},
      {"small segments past the bound", image_testing::JpegWithSegments(image::kMaxHeaderSegments), Answer::kTooLong},
      {"stray bytes up to the bound", image_testing::JpegWithStrayBytes(image::kMaxBytesBetweenSegments),
       Answer::kAsSound},
      {"stray bytes past the bound", image_testing::JpegWithStrayBytes(image::kMaxBytesBetweenSegments + 1),
       Answer::kTooLong},
      {"4 GB of stray bytes", image_testing::JpegWithStrayBytes(4096 * kMiB), Answer::kTooLong},
  };
  const Folder folder;
  for (const Case& c : cases) {
    const image::JpegInfo info = image::ProbeJpegFile(folder.Write("walk.jpg", c.file));
    EXPECT_EQ(info.ok, c.answer != Answer::kTooLong) << c.name;
    EXPECT_EQ(info.headerTooLong, c.answer == Answer::kTooLong) << c.name;
    if (c.answer == Answer::kTooLong) {
      EXPECT_FALSE(info.complete) << c.name;
      EXPECT_EQ(info.width, 0) << c.name;
      EXPECT_EQ(info.profile, "") << c.name;
      continue;
    }
    EXPECT_TRUE(info.complete) << c.name;
    EXPECT_EQ(info.width, 8) << c.name;
    EXPECT_EQ(info.height, 8) << c.name;
    EXPECT_EQ(info.colorModel, image::kJpegGrey) << c.name;
    EXPECT_EQ(info.profile, image_testing::SmallProfile()) << c.name;
    EXPECT_FALSE(info.profileRefused) << c.name;
  }
}

TEST(HeaderWalk, PngHeadersThatSkipOrRepeatMuchAreAnsweredOrRefusedAtTheBound) {
  const Case cases[] = {
      {"sound", image_testing::PngWithChunks(0), Answer::kAsSound},
      {"a chunk of 1 GB before the profile", image_testing::PngWithLongChunk(1u << 30), Answer::kAsSound},
      {"a chunk of 2 GB before the profile", image_testing::PngWithLongChunk(0x7FFFFFFF), Answer::kAsSound},
      {"chunks up to the bound", image_testing::PngWithChunks(image::kMaxHeaderChunks - 10), Answer::kAsSound},
      {"chunks past the bound", image_testing::PngWithChunks(image::kMaxHeaderChunks), Answer::kTooLong},
      {"a profile chunk longer than any profile within the cap",
       image_testing::PngWithProfileChunk(static_cast<uint32_t>(image::kMaxProfileChunkBytes + 1)),
       Answer::kProfileRefused},
      {"a profile chunk of 2 GB", image_testing::PngWithProfileChunk(0x7FFFFFFF), Answer::kProfileRefused},
  };
  const Folder folder;
  for (const Case& c : cases) {
    const image::PngInfo info = image::ProbePngFile(folder.Write("walk.png", c.file));
    EXPECT_EQ(info.ok, c.answer != Answer::kTooLong) << c.name;
    EXPECT_EQ(info.headerTooLong, c.answer == Answer::kTooLong) << c.name;
    EXPECT_EQ(info.complete, c.answer != Answer::kTooLong) << c.name;
    EXPECT_EQ(info.width, c.answer == Answer::kTooLong ? 0 : 8) << c.name;
    EXPECT_EQ(info.profileRefused, c.answer == Answer::kProfileRefused) << c.name;
    EXPECT_EQ(info.profile, c.answer == Answer::kAsSound ? image_testing::SmallProfile() : "") << c.name;
  }
}

// The profile read in runs: one of many runs comes back byte for byte, and
// one that inflates past the cap is refused; the JPEG's largest profile
// (255 chunks of 64 KB) is joined whole.
TEST(HeaderWalk, ProfilesOfManyRunsAreReadWholeAndThoseAboveTheCapRefused) {
  std::string large(1 << 20, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 2654435761u) >> 13);
  const Folder folder;
  const image::PngInfo read = image::ProbePngFile(folder.Write("large.png", image_testing::PngWithProfile(large)));
  EXPECT_EQ(read.profile, large);
  EXPECT_FALSE(read.profileRefused);
  const image::PngInfo capped = image::ProbePngFile(
      folder.Write("capped.png", image_testing::PngWithProfile(std::string(image::kMaxProfileBytes + 1, 'x'))));
  EXPECT_TRUE(capped.ok);
  EXPECT_TRUE(capped.profileRefused);
  EXPECT_EQ(capped.profile, "");

  const image::JpegInfo joined =
      image::ProbeJpegFile(folder.Write("chunks.jpg", image_testing::JpegWithProfileChunks(255, 65519)));
  EXPECT_TRUE(joined.ok);
  EXPECT_EQ(joined.profile.size(), size_t{255} * 65519);
  EXPECT_EQ(joined.profile.substr(0, 3), std::string("\x05\x24\x43", 3));
}

// The walk over a file and over the same bytes in memory answer alike.
TEST(HeaderWalk, AFileAndItsBytesInMemoryAreAnsweredAlike) {
  const Folder folder;
  for (size_t count : {size_t{0}, size_t{100}, image::kMaxHeaderChunks}) {
    const SparseFile png = image_testing::PngWithChunks(count);
    const std::string bytes = image_testing::Flatten(png);
    const image::PngInfo inMemory = image::ProbePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const image::PngInfo inFile = image::ProbePngFile(folder.Write("same.png", png));
    EXPECT_EQ(inMemory.ok, inFile.ok) << count;
    EXPECT_EQ(inMemory.headerTooLong, inFile.headerTooLong) << count;
    EXPECT_EQ(inMemory.profile, inFile.profile) << count;
    const SparseFile jpeg = image_testing::JpegWithSegments(count);
    const std::string jpegBytes = image_testing::Flatten(jpeg);
    const image::JpegInfo jpegInMemory =
        image::ProbeJpeg(reinterpret_cast<const uint8_t*>(jpegBytes.data()), jpegBytes.size());
    const image::JpegInfo jpegInFile = image::ProbeJpegFile(folder.Write("same.jpg", jpeg));
    EXPECT_EQ(jpegInMemory.ok, jpegInFile.ok) << count;
    EXPECT_EQ(jpegInMemory.headerTooLong, jpegInFile.headerTooLong) << count;
    EXPECT_EQ(jpegInMemory.profile, jpegInFile.profile) << count;
  }
}

}  // namespace
