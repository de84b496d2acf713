#pragma once
// The print service's client library (libcups), loaded when a queue of the service
// is first used rather than at start-up: a run that never prints through the service
// loads neither it nor the tree of libraries it pulls in (TLS, Kerberos, DNS-SD,
// D-Bus). The headers of libcups2-dev still give the types; the calls go through
// the table below, one pointer per function the printer uses.

#include <cups/cups.h>

#include "console/late_library.hpp"

namespace varn {

// Each function of the library that the printer calls.
#define VARN_PRINT_SERVICE_CALLS(X) \
  X(cupsAddOption)                  \
  X(cupsDoRequest)                  \
  X(cupsEncodeOptions2)             \
  X(cupsEncryption)                 \
  X(cupsFreeDests)                  \
  X(cupsFreeOptions)                \
  X(cupsGetNamedDest)               \
  X(cupsGetOption)                  \
  X(cupsGetResponse)                \
  X(cupsLastError)                  \
  X(cupsLastErrorString)            \
  X(cupsSendRequest)                \
  X(cupsServer)                     \
  X(cupsUser)                       \
  X(cupsWriteRequestData)           \
  X(httpAssembleURIf)               \
  X(httpClose)                      \
  X(httpConnect2)                   \
  X(httpError)                      \
  X(httpGetFd)                      \
  X(httpGetStatus)                  \
  X(httpSeparateURI)                \
  X(httpSetTimeout)                 \
  X(httpStatus)                     \
  X(ippAddBoolean)                  \
  X(ippAddInteger)                  \
  X(ippAddIntegers)                 \
  X(ippAddString)                   \
  X(ippAddStrings)                  \
  X(ippDelete)                      \
  X(ippErrorString)                 \
  X(ippFindAttribute)               \
  X(ippFirstAttribute)              \
  X(ippGetGroupTag)                 \
  X(ippGetInteger)                  \
  X(ippGetName)                     \
  X(ippGetStatusCode)               \
  X(ippGetString)                   \
  X(ippNewRequest)                  \
  X(ippNextAttribute)               \
  X(ippPort)

struct PrintServiceLibrary {
// The name is the member's and the function's: it cannot stand in parentheses.
#define VARN_PRINT_SERVICE_POINTER(name) decltype(&::name) name = nullptr;  // NOLINT
  VARN_PRINT_SERVICE_CALLS(VARN_PRINT_SERVICE_POINTER)
#undef VARN_PRINT_SERVICE_POINTER
};

// The library's name as the loader finds it.
inline constexpr const char* print_service_client = "libcups.so.2";
// For the tests only: another name to load instead, such as one that is not there.
inline constexpr const char* print_service_client_variable = "VARN_PRINT_SERVICE_CLIENT";

using PrintServiceLoad = LateLibrary<PrintServiceLibrary>;

// Loads the library by that name and looks up every function, or says why not. The
// library stays loaded for the rest of the run.
[[nodiscard]] PrintServiceLoad load_print_service_library(const char* name);

// The library of this run: the one print_service_client_variable names, else
// print_service_client; loaded on the first call, the same answer after it.
[[nodiscard]] const PrintServiceLoad& print_service_library();

}  // namespace varn
