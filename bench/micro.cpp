// Micro benchmarks of the work the menu does before its first paint: reading the start-up
// configuration file (the sample CD's, and a 10 MB one whose keys all sit at its end, beside a
// memchr pass over the same bytes as the floor any reader has to pay) and decoding a brand
// picture.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "config/IniFile.h"
#include "config/Settings.h"
#include "platform/Vcl.h"

namespace {

constexpr std::size_t kLargeSize = std::size_t{10} * 1024 * 1024;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string& SamplePath() {
  static const std::string path = std::string(CDSTART_SOURCE_DIR) + "/examples/cd/start.ini";
  return path;
}

// 10 MB of sections that nobody asks for, in the CR LF lines of a file written on Windows, and
// the sample file at the very end: every read has to get past all of it.
std::string LargeText() {
  const std::string sample = FileBytes(SamplePath());
  std::string text;
  text.reserve(kLargeSize + 4096);
  char line[96];
  for (int section = 0; text.size() + sample.size() < kLargeSize; ++section) {
    std::snprintf(line, sizeof line, "[Abschnitt%05d]\r\n", section);
    text += line;
    for (int key = 0; key < 40 && text.size() + sample.size() < kLargeSize; ++key) {
      std::snprintf(line, sizeof line, "Schluessel%02d=Wert %02d des Abschnitts %05d\r\n", key,
                    key, section);
      text += line;
    }
  }
  text.resize(kLargeSize - sample.size(), '\n');
  return text + sample;
}

// The large file, written once to the temporary folder and removed at exit.
struct LargeFile {
  std::string path;
  std::string bytes;
  LargeFile() : bytes(LargeText()) {
    const char* tmp = std::getenv("TMPDIR");
    path = std::string(tmp && *tmp ? tmp : "/tmp") + "/cdstart-bench-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) throw std::runtime_error("cannot create " + path);
    const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    if (!written) throw std::runtime_error("cannot write " + path);
  }
  ~LargeFile() { std::remove(path.c_str()); }
  LargeFile(const LargeFile&) = delete;
  LargeFile& operator=(const LargeFile&) = delete;
};

const LargeFile& Large() {
  static const LargeFile file;
  return file;
}

// All 36 reads of the start-up file, as the main window makes them, from a fresh reader.
void ReadAll(const std::string& path, const std::vector<config::SettingRead>& reads) {
  const config::TIniFile ini(path, reads);
  for (const config::SettingRead& r : reads) {
    std::string value = ini.ReadString(r.Section, r.Key, "");
    benchmark::DoNotOptimize(value);
  }
}

void CheckSampleAnswers(const std::string& path) {
  config::MainSettings s;
  config::ReadMainSettings(path, s);
  if (s.Back != "quarel" || s.Entries[3].Name != "Zur Homepage des Herstellers") {
    throw std::runtime_error("the reader does not answer the sample's keys from " + path);
  }
}

void BM_SampleStartupFile(benchmark::State& state) {
  const auto reads = config::MainSettingsReads();
  CheckSampleAnswers(SamplePath());
  for (auto _ : state) ReadAll(SamplePath(), reads);
  state.counters["keys"] = static_cast<double>(reads.size());
}
BENCHMARK(BM_SampleStartupFile)->Unit(benchmark::kMicrosecond);

void BM_LargeStartupFile(benchmark::State& state) {
  const auto reads = config::MainSettingsReads();
  CheckSampleAnswers(Large().path);
  for (auto _ : state) ReadAll(Large().path, reads);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Large().bytes.size()));
}
BENCHMARK(BM_LargeStartupFile)->Unit(benchmark::kMillisecond);

// The same 36 reads on the text already in memory: the reader's own share of the time above.
void BM_LargeIndexInMemory(benchmark::State& state) {
  const auto reads = config::MainSettingsReads();
  const std::string& text = Large().bytes;
  for (auto _ : state) {
    config::ProfileReader reader(reads);
    reader.Take(text);
    reader.Finish();
    for (const config::SettingRead& r : reads) {
      auto value = reader.Answer(r.Section, r.Key, "");
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LargeIndexInMemory)->Unit(benchmark::kMillisecond);

// The floor: one memchr pass over the same bytes that finds every line end, the least that a
// reader of lines does.
void BM_MemchrPass(benchmark::State& state) {
  const std::string& text = Large().bytes;
  for (auto _ : state) {
    std::size_t lines = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (const void* hit = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      ++lines;
      p = static_cast<const char*>(hit) + 1;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MemchrPass)->Unit(benchmark::kMillisecond);

void BM_DecodeBrandPicture(benchmark::State& state) {
  const assets::Blob jpeg = assets::QuarelPicture();
  for (auto _ : state) {
    vcl::TPicture picture;
    picture.LoadFromJpegData(jpeg.data, jpeg.size);
    benchmark::DoNotOptimize(picture.Pixels().data());
  }
  vcl::TPicture picture;
  picture.LoadFromJpegData(jpeg.data, jpeg.size);
  state.counters["width"] = picture.Width();
  state.counters["height"] = picture.Height();
}
BENCHMARK(BM_DecodeBrandPicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
