#pragma once
// Where an analytics event goes. The numbers are stored in the persisted event queue.
#include <array>
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Kitwork::Analytics {

/// The outside service an event is meant for; there is no value 1.
enum class ETrackingEndpoint : std::int32_t { AMPLITUDE = 0, FIREBASE = 2, ADJUST = 3 };

/// Selects the attribution service's environment.
enum class EnvironmentType : std::int32_t { Development = 0, Production = 1 };

/// The attribution client's log level.
enum class LogLevel : std::int32_t { Verbose = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Assert = 5, Suppress = 6 };

}  // namespace Kitwork::Analytics

template <>
inline constexpr auto Engine::EnumTable<Kitwork::Analytics::ETrackingEndpoint> =
    std::to_array<Engine::EnumEntry<Kitwork::Analytics::ETrackingEndpoint>>({
        {Kitwork::Analytics::ETrackingEndpoint::AMPLITUDE, "AMPLITUDE"},
        {Kitwork::Analytics::ETrackingEndpoint::FIREBASE, "FIREBASE"},
        {Kitwork::Analytics::ETrackingEndpoint::ADJUST, "ADJUST"},
    });

template <>
inline constexpr auto Engine::EnumTable<Kitwork::Analytics::EnvironmentType> =
    std::to_array<Engine::EnumEntry<Kitwork::Analytics::EnvironmentType>>({
        {Kitwork::Analytics::EnvironmentType::Development, "Development"},
        {Kitwork::Analytics::EnvironmentType::Production, "Production"},
    });

template <>
inline constexpr auto Engine::EnumTable<Kitwork::Analytics::LogLevel> =
    std::to_array<Engine::EnumEntry<Kitwork::Analytics::LogLevel>>({
        {Kitwork::Analytics::LogLevel::Verbose, "Verbose"},
        {Kitwork::Analytics::LogLevel::Debug, "Debug"},
        {Kitwork::Analytics::LogLevel::Info, "Info"},
        {Kitwork::Analytics::LogLevel::Warn, "Warn"},
        {Kitwork::Analytics::LogLevel::Error, "Error"},
        {Kitwork::Analytics::LogLevel::Assert, "Assert"},
        {Kitwork::Analytics::LogLevel::Suppress, "Suppress"},
    });
