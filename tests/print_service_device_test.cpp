#include "console/printer/print_service_device.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace varn {
namespace {

TEST(PrintServiceFailure, EachStatusOfTheServiceHasItsMessage) {
  struct Case {
    ipp_status_t status;
    std::string_view message;
  };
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
    EXPECT_EQ(print_service_failure_message(c.status, false), c.message)
        << ippErrorString(c.status);
    // A connection that stood still is a timeout, whatever the library made of it.
    EXPECT_EQ(print_service_failure_message(c.status, true), "Device timeout")
        << ippErrorString(c.status);
  }
}

}  // namespace
}  // namespace varn
