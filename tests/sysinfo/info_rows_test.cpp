// The texts of the information dialog's rows: memory rounding, colours, the processor table,
// the uptime as a time of day and as milliseconds, and the fifteen rows together.
#include <gtest/gtest.h>

#include <cstdio>

#include "sysinfo/InfoRows.h"

using namespace sysinfo;

namespace {

std::string HhMmSs(const platform::TimeOfDay& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.Hour, t.Minute, t.Second);
  return text;
}

constexpr std::uint32_t kMiB = 1024 * 1024;

}  // namespace

TEST(Memory, TotalRoundsTwiceFreeRoundsOnceHalvesToEven) {
  struct Case {
    std::uint64_t bytes;
    std::int64_t total, free;
  };
  const Case cases[] = {
      {1572352, 2, 1},       // 1535.5 KB -> 1536 -> 1.5 -> 2; 1.4995 MB -> 1
      {5 * kMiB / 2, 2, 2},  // 2.5 to the even 2
      {7 * kMiB / 2, 4, 4},  // 3.5 to the even 4
      {kMiB + 512, 1, 1},    // 1024.5 KB -> 1024 (even) -> 1
      {0, 0, 0},
      {0xFFFFFFFFu, 4096, 4096},                   // 4 GB less a byte
      {24ull * 1024 * kMiB, 24576, 24576},           // 24 GB, beyond 32 bits
      {24ull * 1024 * kMiB + kMiB / 2, 24576, 24576},  // 24576.5 to the even 24576
      {8ull * 1024 * kMiB + 3 * kMiB / 2, 8194, 8194},  // 8193.5 to the even 8194
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TotalMBytes(c.bytes), c.total) << c.bytes;
    EXPECT_EQ(FreeMBytes(c.bytes), c.free) << c.bytes;
  }
  EXPECT_EQ(MBytesText(TotalMBytes(1572352)), "2 MBytes");
  EXPECT_EQ(MBytesText(FreeMBytes(1572352)), "1 MBytes");
}

TEST(Colours, TwoToTheDepthModulo32WithTheFixedTextFor32Bits) {
  const std::pair<int, std::string> cases[] = {
      {32, "16845267"}, {24, "16777216"}, {16, "65536"},   {15, "32768"},       {8, "256"},
      {4, "16"},        {1, "2"},         {0, "16845267"}, {31, "-2147483648"}, {33, "2"},
  };
  for (const auto& [bpp, text] : cases) EXPECT_EQ(ColourCountText(bpp), text) << bpp;
}

TEST(Processor, NameTableThenType) {
  const std::pair<std::uint32_t, std::string> cases[] = {
      {386, "Intel 386 Typ: 386"},
      {486, "Intel 486 Typ: 486"},
      {586, "Intel Pentium Familie Typ: 586"},
      {860, "Intel 860 Typ: 860"},
      {2000, "MIPS R2000 Typ: 2000"},
      {3000, "MIPS R3000 Typ: 3000"},
      {4000, "MIPS R4000 Typ: 4000"},
      {21064, "ALPHA 21064 Typ: 21064"},
      {601, "PPC 601 Typ: 601"},
      {603, "PPC 603 Typ: 603"},
      {604, "PPC 604 Typ: 604"},
      {620, "PPC 620 Typ: 620"},
      {8664, "AMD Typ: 8664"},
      {0, "AMD Typ: 0"},
      {602, "AMD Typ: 602"},
  };
  for (const auto& [type, text] : cases) EXPECT_EQ(ProcessorText(type), text);
}

TEST(Uptime, TimeOfDayDropsDaysAndMillisecondsTimerShowsTheCount) {
  const std::pair<std::uint32_t, std::string> cases[] = {
      {0, "00:00:00"},         {999, "00:00:00"},
      {61001, "00:01:01"},     {25u * 3600 * 1000, "01:00:00"},  // 25 hours: one hour
      {86399999u, "23:59:59"}, {0xFFFFFFFFu, "17:02:47"},        // 49 days 17:02:47.295
  };
  for (const auto& [ms, text] : cases) EXPECT_EQ(HhMmSs(UptimeTimeOfDay(ms)), text) << ms;

  EXPECT_EQ(TickText(90000000), "90000000 ms");
  EXPECT_EQ(TickText(0xFFFFFFFFu), "4294967295 ms");
  EXPECT_EQ(TickText(0xFFFFFFFFu + std::uint32_t{1}), "0 ms") << "the count is 32 bits";
}

TEST(FillRows, FifteenCaptionsAndValuesInOrder) {
  platform::SystemFacts facts;
  facts.TotalPhys = 1572352;
  facts.AvailPhys = 1572352;
  facts.WindowsDirectory = "C:\\WINDOWS";
  facts.SystemDirectory = "C:\\WINDOWS\\system32";
  facts.NumberOfProcessors = 2;
  facts.ProcessorType = 0;
  facts.Time = {14, 5, 9};
  facts.Date = "24.12.2024";
  facts.TickCount = 25u * 3600 * 1000 + 2000;
  facts.ScreenWidth = 1280;
  facts.ScreenHeight = 1024;
  facts.BitsPerPixel = 32;
  facts.UserName = "M\xFCller";
  facts.ComputerName = "PC01";
  facts.OSDescription = "Microsoft Windows XP Professional Service Pack 3 (Build 2600)";
  facts.Administrator = true;

  const std::vector<Row> expected = {
      {"phys. Speicher", "2 MBytes"},
      {"phys. Speicher frei", "1 MBytes"},
      {"Windowsverzeichnis", "C:\\WINDOWS"},
      {"Systemverzeichnis", "C:\\WINDOWS\\system32"},
      {"Prozessor(en)", "2"},
      {"Prozessor", "AMD Typ: 0"},
      {"Zeit", "14:05:09"},
      {"Zeit seit Systemstart", "01:00:02"},
      {"Datum", "24.12.2024"},
      {"Grafikaufl\xF6sung", "1280x1024"},
      {"Farben", "16845267"},
      {"Username", "M\xFCller"},
      {"Computername", "PC01"},
      {"Betriebssystem", "Microsoft Windows XP Professional Service Pack 3 (Build 2600)"},
      {"Administrator", "Ja"},
  };
  EXPECT_EQ(FillRows(facts, HhMmSs), expected);

  facts.Administrator = false;
  EXPECT_EQ(FillRows(facts, HhMmSs)[14].second, "Nein");
}
