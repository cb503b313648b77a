#pragma once
// The program's version, from the build.
namespace core {
inline constexpr int VersionMajor = MEMOVANE_VERSION_MAJOR;
inline constexpr int VersionMinor = MEMOVANE_VERSION_MINOR;
inline constexpr int VersionRevision = MEMOVANE_VERSION_REVISION;
} // namespace core
