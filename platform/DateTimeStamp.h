#pragma once
// Date-time stamps for names of files and folders the programs write, taken
// from platform::Now() in local time.
#include <chrono>
#include <string>

namespace platform {

// "yyyymmdd_hhnnss", 24-hour clock: 20261217_075512.
std::string CompactDateTimeStamp(std::chrono::system_clock::time_point when);
std::string CompactDateTimeStamp();

// "yyyy_mmmdd__hh_nn_ss" with the locale's short month name: 2026_Dec17__07_55_12.
std::string RunDateTimeStamp(std::chrono::system_clock::time_point when);
std::string RunDateTimeStamp();

}  // namespace platform
