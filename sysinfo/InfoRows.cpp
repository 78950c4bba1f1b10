#include "sysinfo/InfoRows.h"

#include <cmath>

namespace sysinfo {

const std::array<const char*, kRowCount> kCaptions = {
    "phys. Speicher",      "phys. Speicher frei",   "Windowsverzeichnis", "Systemverzeichnis",
    "Prozessor(en)",       "Prozessor",             "Zeit",               "Zeit seit Systemstart",
    "Datum",               "Grafikaufl\xF6sung",    "Farben",             "Username",
    "Computername",        "Betriebssystem",        "Administrator",
};

namespace {

// Halves to even, as the floating-point unit rounds in its default mode; done by hand so that
// a changed rounding mode elsewhere cannot alter the dialog's numbers.
std::int64_t RoundHalfEven(double x) {
  const double below = std::floor(x);
  const double fraction = x - below;
  auto n = static_cast<std::int64_t>(below);
  if (fraction > 0.5 || (fraction == 0.5 && n % 2 != 0)) ++n;
  return n;
}

}  // namespace

// A double holds every byte count below 2 to the 53rd exactly, so the divisions stay exact.
std::int64_t TotalMBytes(std::uint64_t bytes) {
  const std::int64_t kbytes = RoundHalfEven(static_cast<double>(bytes) / 1024.0);
  return RoundHalfEven(static_cast<double>(kbytes) / 1024.0);
}

std::int64_t FreeMBytes(std::uint64_t bytes) {
  return RoundHalfEven(static_cast<double>(bytes) / 1024.0 / 1024.0);
}

std::string MBytesText(std::int64_t mbytes) { return std::to_string(mbytes) + " MBytes"; }

std::string ColourCountText(int bitsPerPixel) {
  // The shift count is taken modulo 32, as the processor's shift instruction takes it.
  const auto colours = static_cast<std::int32_t>(std::uint32_t{1} << (bitsPerPixel & 31));
  const std::string text = std::to_string(colours);
  return text == "1" ? "16845267" : text;
}

std::string ProcessorName(std::uint32_t processorType) {
  switch (processorType) {
    case 386: return "Intel 386";
    case 486: return "Intel 486";
    case 586: return "Intel Pentium Familie";
    case 860: return "Intel 860";
    case 2000: return "MIPS R2000";
    case 3000: return "MIPS R3000";
    case 4000: return "MIPS R4000";
    case 21064: return "ALPHA 21064";
    case 601: return "PPC 601";
    case 603: return "PPC 603";
    case 604: return "PPC 604";
    case 620: return "PPC 620";
    default: return "AMD";  // 8664 and every type the table does not name
  }
}

std::string ProcessorText(std::uint32_t processorType) {
  return ProcessorName(processorType) + " Typ: " + std::to_string(processorType);
}

platform::TimeOfDay UptimeTimeOfDay(std::uint32_t tickCount) {
  const std::uint32_t seconds = tickCount / 1000;
  return {static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
          static_cast<int>(seconds % 60)};
}

std::string TickText(std::uint32_t tickCount) { return std::to_string(tickCount) + " ms"; }

std::vector<Row> FillRows(const platform::SystemFacts& facts, const LongTimeFormat& longTime) {
  const std::string values[kRowCount] = {
      MBytesText(TotalMBytes(facts.TotalPhys)),
      MBytesText(FreeMBytes(facts.AvailPhys)),
      facts.WindowsDirectory,
      facts.SystemDirectory,
      std::to_string(facts.NumberOfProcessors),
      ProcessorText(facts.ProcessorType),
      longTime(facts.Time),
      longTime(UptimeTimeOfDay(facts.TickCount)),
      facts.Date,
      std::to_string(facts.ScreenWidth) + "x" + std::to_string(facts.ScreenHeight),
      ColourCountText(facts.BitsPerPixel),
      facts.UserName,
      facts.ComputerName,
      facts.OSDescription,
      facts.Administrator ? "Ja" : "Nein",
  };
  std::vector<Row> rows;
  rows.reserve(kRowCount);
  for (int i = 0; i < kRowCount; ++i) rows.emplace_back(kCaptions[i], values[i]);
  return rows;
}

}  // namespace sysinfo
