// The program's version. Project files carry it, and the network bus controller checks it at login.
#pragma once

namespace nexo {

constexpr auto kProgramVersion = "Version 7.40";
constexpr int kMajorVersion = 7;
constexpr int kMinorVersion = 40;
constexpr int kPatchVersion = 0;

}  // namespace nexo
