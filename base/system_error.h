// The reason an operation on a file failed, in the program's language: the common causes of a
// user's file that cannot be read or written told in Portuguese, any other one as the system
// names it.
#pragma once

#include <string>

// The reason for the error number (an errno value).
std::string systemErrorText(int error);
