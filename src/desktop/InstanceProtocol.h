#pragma once
// What a later copy and the running one say to each other: one line each way.
#include <QByteArray>

namespace desktop::instanceprotocol {

inline constexpr char Request[] = "show\n";
inline constexpr char ShownAnswer[] = "shown\n";
inline constexpr char HiddenAnswer[] = "hidden\n";
// Longest line either side reads; anything longer is dropped.
inline constexpr int MaxLineBytes = 64;

} // namespace desktop::instanceprotocol
