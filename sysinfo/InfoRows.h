// The texts of the "Information" dialog's fifteen rows, made from the facts the system
// reported: units, rounding, the processor table and the time formats. Pure functions, so the
// dialog, the command-line tool and the tests share them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/SysInfo.h"

namespace sysinfo {

constexpr int kRowCount = 15;
constexpr int kTimeRow = 6;
constexpr int kUptimeRow = 7;

// The captions of rows 0 to 14, as the grid's first column shows them.
extern const std::array<const char*, kRowCount> kCaptions;

// Total memory in megabytes: bytes / 1024 rounded, then / 1024 rounded again; halves to even.
std::int64_t TotalMBytes(std::uint64_t bytes);
// Free memory in megabytes: bytes / 1024 / 1024, rounded once; halves to even.
std::int64_t FreeMBytes(std::uint64_t bytes);
// "<n> MBytes".
std::string MBytesText(std::int64_t mbytes);

// 2 to the power of (bits per pixel modulo 32) as a signed 32-bit number; "16845267" in place
// of the "1" that a depth of 32 bits gives.
std::string ColourCountText(int bitsPerPixel);

// The processor's name by dwProcessorType; any type the table does not know is "AMD".
std::string ProcessorName(std::uint32_t processorType);
// "<name> Typ: <type>".
std::string ProcessorText(std::uint32_t processorType);

// Milliseconds since system start as a time of day: whole days dropped, parts of a second
// dropped.
platform::TimeOfDay UptimeTimeOfDay(std::uint32_t tickCount);
// The timer's form of the uptime: "<milliseconds> ms".
std::string TickText(std::uint32_t tickCount);

// A time of day in the user's long time format.
using LongTimeFormat = std::function<std::string(const platform::TimeOfDay&)>;

using Row = std::pair<std::string, std::string>;  // caption, value
// All fifteen rows as the dialog fills them when it is shown; row 7 is the uptime as a time
// of day, formatted like row 6.
std::vector<Row> FillRows(const platform::SystemFacts& facts, const LongTimeFormat& longTime);

}  // namespace sysinfo
