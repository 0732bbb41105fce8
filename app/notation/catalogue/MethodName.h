#pragma once

// The name of a method, read from the header at the start of its file.

#include "common/MethodLimits.h"

#include <cstddef>
#include <string>

inline constexpr std::size_t kMethodNameWindow = methods::kNameWindowBytes; // bytes searched

// The text between the first pair of quotation marks after the first "@" and the first "("
// after it, all within the first 999 bytes:  `@("Plain Bob",4,~,1)` → "Plain Bob",
// `@("",2)` → "" (found). False when the file is not a readable regular file or has no
// complete name there. Never blocks: FIFOs, devices and directories give false unopened.
bool GetMethodName(const std::string& path, std::string& name);

// The same search over bytes already read.
bool FindMethodName(const char* bytes, std::size_t count, std::string& name);
