// Small shared routines: the keep-awake timer and 8.8 fixed-point numbers.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

// Starts a timer of the library's own that reports user activity at once and
// then every 30 seconds, keeping the system and the display from idle sleep
// and dimming; returns its handle (never 0).
uint64_t StayAwake();
// Stops and frees the timer; 0 and handles that name no running timer are
// ignored.
void GoBackToSleep(uint64_t timer);

// Where the timers report activity: the power management unless changed;
// nullptr reports nowhere.
void SetActivityReporter(std::function<void()> report);
// The period of timers started from now on (30 s unless a test changes it).
void SetKeepAwakePeriod(std::chrono::milliseconds period);

// The big-endian 16-bit value at p as an unsigned 8.8 number.
double Fixed16ToFloat(const uint8_t* p);
