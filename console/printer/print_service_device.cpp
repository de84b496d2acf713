#include "console/printer/print_service_device.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "console/printer/print_job_options.hpp"
#include "console/printer/printer_choice.hpp"
#include "console/run_failure.hpp"

namespace varn {

namespace {

// How often a wait for the service looks at the keyboard and the time.
constexpr double check_interval_seconds = 0.2;
// The code every failure of this device is returned as; failure() tells the rest.
constexpr int service_error = -1;

bool succeeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// The queue's defaults that can stand against a sheet's fitting options.
std::vector<std::string> fit_option_defaults() {
  std::vector<std::string> names;
  names.reserve(sheet_fit_options.size());
  for (const FitOption& fit : sheet_fit_options)
    names.push_back(std::string(fit.name) + "-default");
  return names;
}

const char* document_format(DocumentFormat format) {
  return format == DocumentFormat::Pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_TEXT;
}

}  // namespace

std::string_view print_service_failure_message(ipp_status_t status, bool timed_out) {
  if (timed_out) return failure_text::device_timeout;
  switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_GONE:
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
      return failure_text::device_unavailable;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
      return failure_text::permission_denied;
    case IPP_STATUS_ERROR_NOT_POSSIBLE:
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
    case IPP_STATUS_ERROR_JOB_CANCELED:
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
    case IPP_STATUS_ERROR_DOCUMENT_UNPRINTABLE:
    case IPP_STATUS_ERROR_TOO_MANY_JOBS:
      return failure_text::device_fault;
    case IPP_STATUS_ERROR_TIMEOUT:
      return failure_text::device_timeout;
    default:
      return failure_text::device_io_error;
  }
}

PrintServiceDevice::PrintServiceDevice(std::string queue, std::chrono::milliseconds timeout)
    : queue_(std::move(queue)), timeout_(timeout) {}

PrintServiceDevice::~PrintServiceDevice() { release(); }

std::string PrintServiceDevice::name() const { return std::string(print_service_prefix) + queue_; }

PrinterDevice::Failure PrintServiceDevice::failure(int /*error*/, Step /*step*/) const {
  return failure_;
}

int PrintServiceDevice::failed(ipp_status_t status, std::string reason) {
  failure_ = {print_service_failure_message(status, timed_out_), std::move(reason), broken_};
  return service_error;
}

int PrintServiceDevice::failed_with_last_error() {
  const ipp_status_t status = cupsLastError();
  // After a wait given up, what the library last reported belongs to an earlier call
  // (often "Success"): the reason is the silence itself.
  if (timed_out_) {
    return failed(
        IPP_STATUS_ERROR_SERVICE_UNAVAILABLE,
        "the print service did not answer for " + std::to_string(timeout_.count()) + " ms");
  }
  const char* reason = cupsLastErrorString();
  std::string text = reason != nullptr && *reason != '\0' ? reason : ippErrorString(status);
  return failed(succeeded(status) ? IPP_STATUS_ERROR_INTERNAL : status, std::move(text));
}

// Called by the library each time a wait has gone on for check_interval: 0 gives up,
// and the call in progress fails.
int PrintServiceDevice::on_timeout(http_t* /*http*/, void* device) {
  auto& self = *static_cast<PrintServiceDevice*>(device);
  if (self.break_check_ && self.break_check_()) {
    self.broken_ = true;
    return 0;
  }
  if (std::chrono::steady_clock::now() - self.call_started_ >= self.timeout_) {
    self.timed_out_ = true;
    return 0;
  }
  return 1;
}

int PrintServiceDevice::open() {
  if (http_ != nullptr) return 0;
  calling();
  timed_out_ = false;
  broken_ = false;
  const int milliseconds = static_cast<int>(timeout_.count());
  http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                       milliseconds, nullptr);
  if (http_ == nullptr) {
    return failed(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE,
                  std::string("cannot reach the print service at ") + cupsServer() + ": " +
                      cupsLastErrorString());
  }
  httpSetTimeout(http_,
                 std::min(check_interval_seconds, static_cast<double>(milliseconds) / 1000.0),
                 on_timeout, this);
  // A first question on our own connection, the one with the timeout: the look-up
  // of the destination below may ask again on connections of the library's own.
  ipp_t* answer = cupsDoRequest(http_, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
  ippDelete(answer);
  if (answer == nullptr &&
      (timed_out_ || broken_ || cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)) {
    const int code = failed_with_last_error();
    release();
    return code;
  }

  const std::size_t slash = queue_.find('/');
  const std::string name = queue_.substr(0, slash);
  const std::string instance = slash == std::string::npos ? "" : queue_.substr(slash + 1);
  dest_ = cupsGetNamedDest(http_, name.empty() ? nullptr : name.c_str(),
                           instance.empty() ? nullptr : instance.c_str());
  if (dest_ == nullptr) {
    const int code = succeeded(cupsLastError())
                         ? failed(IPP_STATUS_ERROR_NOT_FOUND,
                                  name.empty() ? "no default destination" : "no such destination")
                         : failed_with_last_error();
    release();
    return code;
  }
  info_ = cupsCopyDestInfo(http_, dest_);
  if (info_ == nullptr) {
    const int code = failed_with_last_error();
    release();
    return code;
  }
  return 0;
}

int PrintServiceDevice::start_job() {
  // The destination as it is now: it may have been stopped since the last report. A
  // stopped printer still takes jobs and holds them; the report would not print.
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  const char* uri = cupsGetOption("printer-uri-supported", dest_->num_options, dest_->options);
  char assembled[1024];
  if (uri == nullptr) {
    httpAssembleURIf(HTTP_URI_CODING_ALL, assembled, sizeof assembled, "ipp", nullptr, "localhost",
                     ippPort(), "/printers/%s", dest_->name);
    uri = assembled;
  }
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  std::vector<std::string> asked = fit_option_defaults();
  asked.emplace_back("printer-state");
  std::vector<const char*> asked_names;
  asked_names.reserve(asked.size());
  for (const std::string& name : asked) asked_names.push_back(name.c_str());
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(asked_names.size()), nullptr, asked_names.data());
  ipp_t* answer = cupsDoRequest(http_, request, "/");
  if (answer == nullptr || !succeeded(cupsLastError())) {
    ippDelete(answer);
    return failed_with_last_error();
  }
  const bool stopped = ippGetInteger(ippFindAttribute(answer, "printer-state", IPP_TAG_ENUM), 0) ==
                       IPP_PSTATE_STOPPED;
  QueueOptions queue;
  for (const FitOption& fit : sheet_fit_options) {
    if (ippFindAttribute(answer, (std::string(fit.name) + "-default").c_str(), IPP_TAG_ZERO) !=
        nullptr)
      queue.defaulted.emplace_back(fit.name);
  }
  ippDelete(answer);
  if (stopped) return failed(IPP_STATUS_ERROR_NOT_POSSIBLE, "the printer is stopped");

  for (int i = 0; i < dest_->num_options; ++i)
    queue.saved.push_back({dest_->options[i].name, dest_->options[i].value});
  cups_option_t* options = nullptr;
  int option_count = 0;
  for (const PrintOption& option : print_job_options(settings_, queue))
    option_count = cupsAddOption(option.name.c_str(), option.value.c_str(), option_count, &options);

  const std::string title =
      settings_.title.empty() ? std::string(default_job_title) : settings_.title;
  int job_id = 0;
  const ipp_status_t created =
      cupsCreateDestJob(http_, dest_, info_, &job_id, title.c_str(), option_count, options);
  cupsFreeOptions(option_count, options);
  if (!succeeded(created) || job_id <= 0) return failed_with_last_error();
  job_id_ = job_id;
  if (cupsStartDestDocument(http_, dest_, info_, job_id_, title.c_str(),
                            document_format(settings_.format), 0, nullptr,
                            1) != HTTP_STATUS_CONTINUE) {
    job_id_ = 0;
    return failed_with_last_error();
  }
  return 0;
}

int PrintServiceDevice::finish_job() {
  if (job_id_ == 0) return 0;
  job_id_ = 0;
  if (!succeeded(cupsFinishDestDocument(http_, dest_, info_))) return failed_with_last_error();
  return 0;
}

int PrintServiceDevice::begin_report(const PrintJobSettings& settings) {
  if (http_ == nullptr) return 0;
  calling();
  // Bytes outside a report made a job of their own: it ends where the report begins.
  if (const int error = finish_job(); error != 0) return error;
  settings_ = settings;
  return start_job();
}

int PrintServiceDevice::end_report() {
  calling();
  const int error = finish_job();
  settings_ = {};
  return error;
}

PrinterDevice::WriteResult PrintServiceDevice::write(std::string_view bytes) {
  calling();
  if (job_id_ == 0) {
    if (const int error = start_job(); error != 0) return {0, error};
  }
  if (cupsWriteRequestData(http_, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE)
    return {0, failed_with_last_error()};
  return {bytes.size(), 0};
}

void PrintServiceDevice::close() noexcept {
  // A job of bytes outside any report is complete now; a report cut short by a
  // failure is not finished, so the service drops it instead of printing half.
  if (job_id_ != 0 && failure_.message.empty()) (void)finish_job();
  release();
}

void PrintServiceDevice::release() noexcept {
  job_id_ = 0;
  if (info_ != nullptr) cupsFreeDestInfo(info_);
  info_ = nullptr;
  if (dest_ != nullptr) cupsFreeDests(1, dest_);
  dest_ = nullptr;
  if (http_ != nullptr) httpClose(http_);
  http_ = nullptr;
}

}  // namespace varn
