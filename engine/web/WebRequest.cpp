/*
 * Runs a GET through libcurl, either blocking on the caller's thread or on a worker thread the
 * request owns. Both ways share Transfer and differ in the Sink they pass: the worker's points at
 * the shared buffer, mutex and abort flag, the blocking one is empty. The worker posts its result
 * to the main thread, which alone fills in response_ and done_, so those need no lock while the
 * partial body does.
 */
#include "engine/web/WebRequest.h"

#include <curl/curl.h>

#include <mutex>
#include <utility>

#include "engine/async/MainThreadQueue.h"

namespace engine {

namespace {

// Several workers may get here at once; call_once makes the others wait until curl's global state
// is ready.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool AllowedScheme(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace

// What the transfer thread and the request share: the body as it arrives and the abort switch.
struct WebRequest::Shared {
    std::mutex mutex;
    std::string partial;
    std::atomic<bool> abort{false};
};

namespace {

// A null mutex means one thread owns the body; a null abort means the transfer cannot be aborted.
struct Sink {
    std::string* body = nullptr;
    std::mutex* mutex = nullptr;
    const std::atomic<bool>* abort = nullptr;
};

// Curl calls this once per chunk, so the body grows by appending. Returning anything but the
// chunk's size would make curl fail the transfer.
size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink->mutex != nullptr) {
        std::lock_guard lock(*sink->mutex);
        sink->body->append(data, n);
    } else {
        sink->body->append(data, n);
    }
    return n;
}

// A non-zero result makes curl stop with CURLE_ABORTED_BY_CALLBACK, which Transfer reports as an
// abort.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* sink = static_cast<Sink*>(user);
    return (sink->abort != nullptr && sink->abort->load()) ? 1 : 0;
}

WebResponse Transfer(const std::string& url, double timeoutSeconds, Sink sink) {
    WebResponse out;
    if (!AllowedScheme(url)) {
        out.networkError = true;
        out.error = "Unsupported address: only http and https are fetched";
        return out;
    }
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        out.networkError = true;
        out.error = "Cannot start a web request";
        return out;
    }
    std::string body;
    if (sink.body == nullptr)
        sink.body = &body;
    // Curl writes into this buffer during the transfer, so it must live as long as the handle.
    // Starting empty lets the code below tell whether curl left a message.
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Redirects may not leave http(s).
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for time-outs, which does not work with transfers on several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // Progress callbacks are off by default; without this line Progress is never called and
    // Abort() has no effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
    if (timeoutSeconds > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000.0));
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
    curl_easy_cleanup(curl);
    // The main thread may be copying the same string in text(). The body is copied, not moved, so
    // text() keeps showing it until done_ is set.
    if (sink.mutex != nullptr) {
        std::lock_guard lock(*sink.mutex);
        out.body = *sink.body;
    } else {
        out.body = *sink.body;
    }
    // Abort is tested first because it is also a code other than CURLE_OK. A 404 ends with
    // CURLE_OK and so becomes a protocol error, with its body kept.
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        out.networkError = true;
        out.error = "Request aborted";
    } else if (code != CURLE_OK) {
        out.networkError = true;
        out.error = errorText[0] != '\0' ? std::string(errorText) : curl_easy_strerror(code);
    } else if (out.status >= 400) {
        out.protocolError = true;
        out.error = "HTTP/1.1 " + std::to_string(out.status);
    }
    return out;
}

}  // namespace

WebRequest::WebRequest(std::string url, double timeoutSeconds)
    : url_(std::move(url)), timeoutSeconds_(timeoutSeconds), shared_(std::make_shared<Shared>()) {}

// The flag goes up before the join, so the wait lasts only until curl next calls Progress, not for
// the whole transfer. A request never sent has no thread to join.
WebRequest::~WebRequest() {
    shared_->abort = true;
    if (worker_.joinable())
        worker_.join();
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, double timeoutSeconds) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), timeoutSeconds));
}

void WebRequest::SendWebRequest() {
    if (sent_)
        return;
    sent_ = true;
    // The completion is applied on the main thread; a request dropped before then ignores it.
    std::weak_ptr<Shared> weakShared = shared_;
    WebRequest* self = this;
    // The thread gets its own copies of the address and time-out, and only passes `self` along
    // without using it.
    worker_ = std::thread([url = url_, timeout = timeoutSeconds_, shared = shared_, weakShared,
                           self] {
        Sink sink{&shared->partial, &shared->mutex, &shared->abort};
        WebResponse response = Transfer(url, timeout, sink);
        MainThreadQueue::Post([weakShared, self, response = std::move(response)]() mutable {
            // The shared state lives exactly as long as the request: its destructor joins this
            // thread before the state goes, so a dead state means a dead request.
            if (!weakShared.lock())
                return;
            self->response_ = std::move(response);
            self->done_ = true;
        });
    });
}

// Only raises the flag: isDone() turns true later, when the completion runs on the main thread.
void WebRequest::Abort() { shared_->abort = true; }

std::string WebRequest::text() const {
    if (done_)
        return response_.body;
    std::lock_guard lock(shared_->mutex);
    return shared_->partial;
}

WebResponse WebRequest::Fetch(std::string_view url, double timeoutSeconds) {
    return Transfer(std::string(url), timeoutSeconds, Sink{});
}

// A space (0x20) becomes %20. Reserved marks such as '/' and '&' are encoded too, so pass single
// parts of an address, not a whole one.
std::string WebRequest::EscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned matters: a byte such as 0xC3 must give the indexes 12 and 3, not a negative one.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

}  // namespace engine
