#include "console/printer/print_service_device.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/printer/print_service_library.hpp"

namespace varn {
namespace {

TEST(PrintServiceFailure, EachStatusOfTheServiceHasItsMessage) {
  struct Case {
    ipp_status_t status;
    std::string_view message;
  };
  // Each case's status is named by its number in a failure: the service's own names
  // are in the library, which these tests do not load.
  const Case cases[] = {
      {IPP_STATUS_ERROR_NOT_FOUND, "Device unavailable"},
      {IPP_STATUS_ERROR_GONE, "Device unavailable"},
      {IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, "Device unavailable"},
      {IPP_STATUS_ERROR_FORBIDDEN, "Permission denied"},
      {IPP_STATUS_ERROR_NOT_AUTHENTICATED, "Permission denied"},
      {IPP_STATUS_ERROR_NOT_AUTHORIZED, "Permission denied"},
      {IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED, "Permission denied"},
      {IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, "Device fault"},
      {IPP_STATUS_ERROR_JOB_CANCELED, "Device fault"},
      {IPP_STATUS_ERROR_NOT_POSSIBLE, "Device fault"},
      {IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED, "Device fault"},
      {IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, "Device fault"},
      {IPP_STATUS_ERROR_TIMEOUT, "Device timeout"},
      {IPP_STATUS_ERROR_INTERNAL, "Device I/O error"},
      {IPP_STATUS_ERROR_BAD_REQUEST, "Device I/O error"},
      {IPP_STATUS_ERROR_DEVICE, "Device I/O error"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(print_service_failure_message(c.status, false), c.message) << c.status;
    // A connection that stood still is a timeout, whatever the library made of it.
    EXPECT_EQ(print_service_failure_message(c.status, true), "Device timeout") << c.status;
  }
}

// The client library is loaded when a queue is first used; a machine without it gets
// a failure that says so, and a library that is not the client is not taken for it.
TEST(PrintServiceLibrary, IsLoadedByNameOrSaysWhyNot) {
  const PrintServiceLoad client = load_print_service_library(print_service_client);
  ASSERT_NE(client.library, nullptr) << client.failure;
  EXPECT_EQ(client.failure, "");
  EXPECT_NE(client.library->httpConnect2, nullptr);
  EXPECT_STREQ(client.library->ippErrorString(IPP_STATUS_ERROR_NOT_FOUND),
               "client-error-not-found");

  const PrintServiceLoad missing = load_print_service_library("libvarn-no-such-client.so.2");
  EXPECT_EQ(missing.library, nullptr);
  EXPECT_EQ(missing.failure.rfind("print service client not installed (", 0), 0U)
      << missing.failure;
  EXPECT_NE(missing.failure.find("libvarn-no-such-client.so.2"), std::string::npos)
      << missing.failure;

  const PrintServiceLoad other = load_print_service_library("libm.so.6");
  EXPECT_EQ(other.library, nullptr);
  EXPECT_EQ(other.failure, "print service client libm.so.6 lacks cupsAddOption");
}

}  // namespace
}  // namespace varn
