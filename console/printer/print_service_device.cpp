#include "console/printer/print_service_device.hpp"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <utility>

#include "console/printer/print_job_options.hpp"
#include "console/printer/print_service_library.hpp"
#include "console/printer/printer_choice.hpp"
#include "console/run_failure.hpp"

namespace varn {

namespace {

// The code every failure of this device is returned as; failure() tells the rest.
constexpr int service_error = -1;
// How long canceling a failed job may take: the run is ending already.
constexpr std::chrono::milliseconds cancel_patience{5'000};

bool succeeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

const char* document_format(DocumentFormat format) {
  return format == DocumentFormat::Pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_TEXT;
}

// Why a server on a local socket cannot be reached: the library's own reason for a
// failed connection ("Host is down") does not say. The connection is tried again
// here for the system's answer.
std::string local_socket_failure(const char* path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::strerror(errno);
  const int result =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);  // NOLINT
  const int error = errno;
  ::close(fd);
  if (result == 0) return "it closed the connection at once";
  return error == ENOENT ? "no such socket" : std::strerror(error);
}

std::string wait_text(std::chrono::milliseconds timeout) {
  return "the print service did not answer for " + std::to_string(timeout.count()) + " ms";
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
    : queue_(std::move(queue)), timeout_(timeout), patience_(timeout) {}

PrintServiceDevice::~PrintServiceDevice() { close(); }

std::string PrintServiceDevice::name() const { return std::string(print_service_prefix) + queue_; }

PrinterDevice::Failure PrintServiceDevice::failure(int /*error*/, Step /*step*/) const {
  return failure_;
}

// ---- Calls, waits and failures -----------------------------------------------------------

template <typename Call>
auto PrintServiceDevice::watched(Call call) {
  call_started_ = std::chrono::steady_clock::now();
  watch_.begin(http_ != nullptr ? library_->httpGetFd(http_) : -1);
  auto result = call();
  if (watch_.end()) broken_ = true;
  return result;
}

// Called by the library when a wait has gone on for the whole timeout, and once a
// break has shut the socket: 0 gives up, and the call in progress fails.
int PrintServiceDevice::on_timeout(http_t* /*http*/, void* device) {
  auto& self = *static_cast<PrintServiceDevice*>(device);
  if (self.watch_.broken()) return 0;
  if (std::chrono::steady_clock::now() - self.call_started_ >= self.patience_) {
    self.timed_out_ = true;
    return 0;
  }
  return 1;
}

int PrintServiceDevice::failed(ipp_status_t status, std::string reason) {
  failure_ = {print_service_failure_message(status, timed_out_), std::move(reason), broken_};
  return service_error;
}

int PrintServiceDevice::call_failed(ipp_t* answer, std::string_view step) {
  // The silence or the break is the failure, whatever the library made of it.
  if (broken_) return failed(IPP_STATUS_ERROR_INTERNAL, "Ctrl+C");
  if (timed_out_ || std::chrono::steady_clock::now() - call_started_ >= patience_) {
    timed_out_ = true;
    return failed(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, wait_text(patience_));
  }
  const PrintServiceLibrary& cups = *library_;
  // The service answered with an error: its own words.
  if (answer != nullptr) {
    const auto status = static_cast<ipp_status_t>(cups.ippGetStatusCode(answer));
    const char* message = cups.ippGetString(
        cups.ippFindAttribute(answer, "status-message", IPP_TAG_TEXT), 0, nullptr);
    return failed(status,
                  message != nullptr && *message != '\0' ? message : cups.ippErrorString(status));
  }
  // An HTTP answer the library turned into a status (the service refused the
  // request before reading it): that status's own text.
  const ipp_status_t status = cups.cupsLastError();
  switch (status) {
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
      return failed(status, cups.cupsLastErrorString());
    default:
      break;
  }
  // The connection failed: what the socket said, never the library's last text,
  // which may belong to an earlier call.
  const int error = http_ != nullptr ? cups.httpError(http_) : 0;
  std::string reason = error == 0 || error == EPIPE || error == ECONNRESET
                           ? "the print service closed the connection"
                           : std::string("the connection to the print service failed (") +
                                 std::strerror(error) + ")";
  reason += " ";
  reason += step;
  return failed(status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE
                    ? IPP_STATUS_ERROR_SERVICE_UNAVAILABLE
                    : IPP_STATUS_ERROR_INTERNAL,
                std::move(reason));
}

int PrintServiceDevice::http_failed(http_status_t status, std::string_view step) {
  // A service that refuses a request on the way answers and closes; the write that
  // meets the closed connection fails, after the library has read the answer's
  // status or before it did, when the answer waits on the socket still.
  std::string text;
  if (status == HTTP_STATUS_ERROR && http_ != nullptr) {
    const http_status_t read = library_->httpGetStatus(http_);
    if (read >= HTTP_STATUS_MULTIPLE_CHOICES) status = read;
  }
  if (status == HTTP_STATUS_ERROR && http_ != nullptr) {
    const int fd = library_->httpGetFd(http_);
    char line[128] = {};
    const ssize_t got = ::recv(fd, line, sizeof line - 1, MSG_PEEK | MSG_DONTWAIT);
    // "HTTP/1.1 413 Request Entity Too Large"
    const std::string_view answer(line, got > 0 ? static_cast<std::size_t>(got) : 0);
    const std::size_t blank = answer.find(' ');
    int code = 0;
    if (answer.substr(0, 5) == "HTTP/" && blank != std::string_view::npos &&
        std::from_chars(answer.data() + blank + 1, answer.data() + answer.size(), code).ec ==
            std::errc() &&
        code >= HTTP_STATUS_MULTIPLE_CHOICES) {
      status = static_cast<http_status_t>(code);
      const std::string_view rest = answer.substr(std::min(answer.size(), blank + 5));
      text = rest.substr(0, rest.find_first_of("\r\n"));
    }
  }
  if (status < HTTP_STATUS_MULTIPLE_CHOICES) return call_failed(nullptr, step);
  if (text.empty()) text = library_->httpStatus(status);
  const ipp_status_t meaning = status == HTTP_STATUS_UNAUTHORIZED || status == HTTP_STATUS_FORBIDDEN
                                   ? IPP_STATUS_ERROR_FORBIDDEN
                               : status < HTTP_STATUS_SERVER_ERROR ? IPP_STATUS_ERROR_NOT_POSSIBLE
                                                                   : IPP_STATUS_ERROR_INTERNAL;
  return failed(meaning, "the print service refused the report (" + std::to_string(status) + " " +
                             text + ")");
}

// ---- Connections -----------------------------------------------------------------------

int PrintServiceDevice::connect(std::chrono::milliseconds patience) {
  const PrintServiceLibrary& cups = *library_;
  patience_ = patience;
  timed_out_ = false;
  const int milliseconds = static_cast<int>(patience.count());
  http_ = cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC,
                            cups.cupsEncryption(), 1, milliseconds, nullptr);
  if (http_ == nullptr) {
    const char* server = cups.cupsServer();
    return failed(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE,
                  std::string("cannot reach the print service at ") + server + ": " +
                      (server[0] == '/' ? local_socket_failure(server)
                                        : std::string(cups.cupsLastErrorString())));
  }
  cups.httpSetTimeout(http_, static_cast<double>(milliseconds) / 1000.0, on_timeout, this);
  return 0;
}

void PrintServiceDevice::disconnect() noexcept {
  if (http_ != nullptr) library_->httpClose(http_);
  http_ = nullptr;
}

int PrintServiceDevice::open() {
  if (dest_ != nullptr) return 0;
  const PrintServiceLoad& load = print_service_library();
  if (load.library == nullptr) return failed(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, load.failure);
  library_ = load.library.get();
  const PrintServiceLibrary& cups = *library_;
  broken_ = false;
  if (const int error = connect(timeout_); error != 0) return error;

  // A first question on our own connection, the one with the timeout: the look-up
  // of the destination below may ask again on connections of the library's own.
  ipp_t* answer = watched(
      [&] { return cups.cupsDoRequest(http_, cups.ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"); });
  const bool unanswered =
      answer == nullptr &&
      (timed_out_ || broken_ || cups.cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE);
  cups.ippDelete(answer);
  if (unanswered) {
    const int code = call_failed(nullptr, "when asked for its default destination");
    disconnect();
    return code;
  }

  const std::size_t slash = queue_.find('/');
  const std::string name = queue_.substr(0, slash);
  const std::string instance = slash == std::string::npos ? "" : queue_.substr(slash + 1);
  dest_ = watched([&] {
    return cups.cupsGetNamedDest(http_, name.empty() ? nullptr : name.c_str(),
                                 instance.empty() ? nullptr : instance.c_str());
  });
  if (dest_ == nullptr) {
    const int code = !timed_out_ && !broken_ && succeeded(cups.cupsLastError())
                         ? failed(IPP_STATUS_ERROR_NOT_FOUND,
                                  name.empty() ? "no default destination" : "no such destination")
                     : timed_out_ || broken_
                         ? call_failed(nullptr, "when asked for the destination")
                         : failed(cups.cupsLastError(), cups.cupsLastErrorString());
    disconnect();
    return code;
  }

  const char* uri = cups.cupsGetOption("printer-uri-supported", dest_->num_options, dest_->options);
  char assembled[1024];
  if (uri == nullptr) {
    cups.httpAssembleURIf(HTTP_URI_CODING_ALL, assembled, sizeof assembled, "ipp", nullptr,
                          "localhost", cups.ippPort(), "/printers/%s", dest_->name);
    uri = assembled;
  }
  printer_uri_ = uri;
  char scheme[32];
  char user[256];
  char host[256];
  char resource[1024];
  int port = 0;
  resource_ =
      cups.httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof scheme, user, sizeof user, host,
                           sizeof host, &port, resource, sizeof resource) >= HTTP_URI_STATUS_OK
          ? resource
          : "/";
  return 0;
}

// ---- Jobs ------------------------------------------------------------------------------

ipp_t* PrintServiceDevice::new_request(ipp_op_t operation, int job_id) const {
  const PrintServiceLibrary& cups = *library_;
  ipp_t* request = cups.ippNewRequest(operation);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                    printer_uri_.c_str());
  if (job_id != 0)
    cups.ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_id);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                    cups.cupsUser());
  return request;
}

int PrintServiceDevice::ask_printer_state() {
  // The destination as it is now: it may have been stopped since the last report. A
  // stopped printer still takes jobs and holds them; the report would not print.
  const PrintServiceLibrary& cups = *library_;
  ipp_t* request = new_request(IPP_OP_GET_PRINTER_ATTRIBUTES);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                    "printer-state");
  ipp_t* answer = watched([&] { return cups.cupsDoRequest(http_, request, resource_.c_str()); });
  if (answer == nullptr || !succeeded(static_cast<ipp_status_t>(cups.ippGetStatusCode(answer)))) {
    const int code = call_failed(answer, "when asked for the printer's state");
    cups.ippDelete(answer);
    return code;
  }
  const bool stopped =
      cups.ippGetInteger(cups.ippFindAttribute(answer, "printer-state", IPP_TAG_ENUM), 0) ==
      IPP_PSTATE_STOPPED;
  cups.ippDelete(answer);
  if (stopped) return failed(IPP_STATUS_ERROR_NOT_POSSIBLE, "the printer is stopped");
  return 0;
}

int PrintServiceDevice::create_job(const std::string& title) {
  const PrintServiceLibrary& cups = *library_;
  QueueOptions queue;
  for (int i = 0; i < dest_->num_options; ++i)
    queue.saved.push_back({dest_->options[i].name, dest_->options[i].value});
  cups_option_t* options = nullptr;
  int option_count = 0;
  for (const PrintOption& option : print_job_options(settings_, queue))
    option_count =
        cups.cupsAddOption(option.name.c_str(), option.value.c_str(), option_count, &options);

  ipp_t* request = new_request(IPP_OP_CREATE_JOB);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
  cups.cupsEncodeOptions2(request, option_count, options, IPP_TAG_OPERATION);
  cups.cupsEncodeOptions2(request, option_count, options, IPP_TAG_JOB);
  cups.cupsFreeOptions(option_count, options);

  ipp_t* answer = watched([&] { return cups.cupsDoRequest(http_, request, resource_.c_str()); });
  const int job_id =
      answer == nullptr
          ? 0
          : cups.ippGetInteger(cups.ippFindAttribute(answer, "job-id", IPP_TAG_INTEGER), 0);
  const bool refused =
      answer != nullptr && !succeeded(static_cast<ipp_status_t>(cups.ippGetStatusCode(answer)));
  if (answer == nullptr || refused) {
    const int code = call_failed(answer, "when the job was created");
    cups.ippDelete(answer);
    return code;
  }
  cups.ippDelete(answer);
  if (job_id <= 0)
    return failed(IPP_STATUS_ERROR_INTERNAL, "the print service gave the new job no number");
  job_id_ = job_id;
  return 0;
}

int PrintServiceDevice::start_document(const std::string& title) {
  const PrintServiceLibrary& cups = *library_;
  ipp_t* request = new_request(IPP_OP_SEND_DOCUMENT, job_id_);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr,
                    title.c_str());
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                    document_format(settings_.format));
  cups.ippAddBoolean(request, IPP_TAG_OPERATION, "last-document", 1);
  const http_status_t status = watched([&] {
    return cups.cupsSendRequest(http_, request, resource_.c_str(), CUPS_LENGTH_VARIABLE);
  });
  cups.ippDelete(request);
  if (status == HTTP_STATUS_CONTINUE) return 0;
  // The service answered before it took the document: its answer says why.
  ipp_t* answer = status == HTTP_STATUS_OK
                      ? watched([&] { return cups.cupsGetResponse(http_, resource_.c_str()); })
                      : nullptr;
  const int code =
      call_failed(status == HTTP_STATUS_OK ? answer : nullptr, "when the report was begun");
  cups.ippDelete(answer);
  return job_failed(code);
}

int PrintServiceDevice::start_job() {
  if (http_ == nullptr) {
    if (const int error = connect(timeout_); error != 0) return error;
  }
  title_ = print_job_name(settings_.title.empty() ? default_job_title : settings_.title);
  int error = ask_printer_state();
  if (error == 0) error = create_job(title_);
  if (error != 0) {
    disconnect();
    return error;
  }
  return start_document(title_);
}

int PrintServiceDevice::finish_job() {
  if (job_id_ == 0) return 0;
  const PrintServiceLibrary& cups = *library_;
  ipp_t* answer = watched([&] { return cups.cupsGetResponse(http_, resource_.c_str()); });
  if (answer == nullptr || !succeeded(static_cast<ipp_status_t>(cups.ippGetStatusCode(answer)))) {
    const int code = call_failed(answer, "when the report was finished");
    cups.ippDelete(answer);
    return job_failed(code);
  }
  cups.ippDelete(answer);
  sent_.push_back({job_id_, title_});
  job_id_ = 0;
  disconnect();
  return 0;
}

int PrintServiceDevice::job_failed(int error) noexcept {
  const int job_id = std::exchange(job_id_, 0);
  disconnect();
  // A service that did not answer would not answer this either.
  if (!timed_out_) cancel_job(job_id);
  return error;
}

void PrintServiceDevice::cancel_job(int job_id) noexcept {
  const PrintServiceLibrary& cups = *library_;
  const Failure kept = failure_;
  const bool was_broken = std::exchange(broken_, false);
  if (connect(std::min(timeout_, cancel_patience)) == 0) {
    ipp_t* request = new_request(IPP_OP_CANCEL_JOB, job_id);
    // Whatever comes of it, the failure to tell is the one that made it necessary.
    try {
      cups.ippDelete(
          watched([&] { return cups.cupsDoRequest(http_, request, resource_.c_str()); }));
    } catch (...) {
    }
    disconnect();
  }
  failure_ = kept;
  broken_ = was_broken;
  timed_out_ = false;
}

int PrintServiceDevice::begin_report(const PrintJobSettings& settings) {
  if (dest_ == nullptr) return 0;
  // Bytes outside a report made a job of their own: it ends where the report begins.
  if (const int error = finish_job(); error != 0) return error;
  settings_ = settings;
  in_report_ = true;
  return start_job();
}

int PrintServiceDevice::end_report() {
  const int error = finish_job();
  in_report_ = false;
  settings_ = {};
  return error;
}

PrinterDevice::WriteResult PrintServiceDevice::write(std::string_view bytes) {
  if (job_id_ == 0) {
    if (const int error = start_job(); error != 0) return {0, error};
  }
  const PrintServiceLibrary& cups = *library_;
  const http_status_t status =
      watched([&] { return cups.cupsWriteRequestData(http_, bytes.data(), bytes.size()); });
  if (status != HTTP_STATUS_CONTINUE) {
    // The service may have answered early, with the reason it stops taking the report.
    ipp_t* answer = status == HTTP_STATUS_OK
                        ? watched([&] { return cups.cupsGetResponse(http_, resource_.c_str()); })
                        : nullptr;
    const int code = status == HTTP_STATUS_OK ? call_failed(answer, "while it took the report")
                                              : http_failed(status, "while it took the report");
    cups.ippDelete(answer);
    return {0, job_failed(code)};
  }
  return {bytes.size(), 0};
}

// ---- The end of the run ----------------------------------------------------------------

void PrintServiceDevice::account_for_jobs() noexcept {
  if (accounted_ || sent_.empty()) return;
  accounted_ = true;
  const Failure kept = failure_;
  const bool was_broken = std::exchange(broken_, false);
  std::string unasked;
  if (timed_out_) {
    // A service that did not answer would not answer this either.
    unasked = wait_text(patience_);
  } else {
    try {
      unasked = ask_for_jobs();
    } catch (...) {
      unasked = "Ctrl+C";
    }
  }
  disconnect();
  if (!unasked.empty()) lost_.push_back(unasked_jobs_line(sent_, unasked));
  failure_ = kept;
  broken_ = was_broken;
}

std::string PrintServiceDevice::ask_for_jobs() {
  if (connect(timeout_) != 0) return failure_.reason;
  const PrintServiceLibrary& cups = *library_;
  int first = sent_.front().id;
  for (const SentJob& job : sent_) first = std::min(first, job.id);
  // Everyone's jobs from the run's first on, to tell a forgotten job from a lost one.
  ipp_t* request = new_request(IPP_OP_GET_JOBS);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
  cups.ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 0);
  cups.ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "first-job-id", first);
  const char* const asked[] = {"job-id", "job-state", "job-name"};
  cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3,
                     nullptr, asked);
  ipp_t* answer = watched([&] { return cups.cupsDoRequest(http_, request, resource_.c_str()); });
  if (answer == nullptr || !succeeded(static_cast<ipp_status_t>(cups.ippGetStatusCode(answer)))) {
    (void)call_failed(answer, "when asked for the jobs");
    cups.ippDelete(answer);
    return failure_.reason;
  }
  // Each job is a group of its own; a separator (an attribute without a name) or
  // another group ends it.
  std::vector<HeldJob> held;
  HeldJob job;
  const auto end_job = [&] {
    if (job.id > 0) held.push_back(job);
    job = {};
  };
  for (ipp_attribute_t* attribute = cups.ippFirstAttribute(answer); attribute != nullptr;
       attribute = cups.ippNextAttribute(answer)) {
    const char* name = cups.ippGetName(attribute);
    if (cups.ippGetGroupTag(attribute) != IPP_TAG_JOB || name == nullptr) {
      end_job();
      continue;
    }
    const std::string_view attribute_name = name;
    if (attribute_name == "job-id") {
      job.id = cups.ippGetInteger(attribute, 0);
    } else if (attribute_name == "job-state") {
      job.state = cups.ippGetInteger(attribute, 0);
    } else if (attribute_name == "job-name") {
      const char* job_name = cups.ippGetString(attribute, 0, nullptr);
      job.name = job_name != nullptr ? job_name : "";
    }
  }
  end_job();
  cups.ippDelete(answer);
  for (const LostJob& lost : lost_jobs(sent_, held)) lost_.push_back(lost_job_line(lost));
  return {};
}

void PrintServiceDevice::close() noexcept {
  if (library_ == nullptr) return;
  if (job_id_ != 0) {
    // A job of bytes outside any report is complete now; a report cut short by a
    // failure is not finished, so it is canceled instead of printing half.
    bool finished = false;
    if (!in_report_ && failure_.message.empty()) {
      try {
        finished = finish_job() == 0;
      } catch (...) {
      }
    }
    if (!finished && job_id_ != 0) (void)job_failed(0);
  }
  in_report_ = false;
  account_for_jobs();
  disconnect();
  if (dest_ != nullptr) library_->cupsFreeDests(1, dest_);
  dest_ = nullptr;
}

}  // namespace varn
