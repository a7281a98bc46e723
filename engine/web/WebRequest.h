#pragma once
// Plain HTTP GET over libcurl.
//
//   auto request = engine::WebRequest::Get("http://127.0.0.1:8080/ping", 10.0);
//   request->SendWebRequest();              // runs on its own thread
//   ... each frame: if (request->isDone()) use request->text() ...
//
// A sent request transfers on a thread of its own; its completion reaches the request through
// the main-thread queue (frame step 2), so isDone(), the error flags and the body change only on
// the main thread, between frames. Dropping the last handle of a running request aborts the
// transfer. `Fetch` is the blocking form for tools: it transfers on the calling thread.
//
// A network error is a failure to connect, resolve, send or receive, or the time-out; a protocol
// error is an answer with a status of 400 or more. Only http and https addresses are accepted.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

struct WebResponse {
    bool networkError = false;
    bool protocolError = false;
    long status = 0;    // the HTTP status, 0 when no answer came
    std::string body;   // the body received (so far, after a failure)
    std::string error;  // empty on success
    bool ok() const { return !networkError && !protocolError; }
};

class WebRequest {
  public:
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // A GET of `url`; `timeoutSeconds` <= 0 means no time-out of the transfer's own.
    static std::shared_ptr<WebRequest> Get(std::string url, double timeoutSeconds = 0);

    // Starts the transfer; a second call does nothing.
    void SendWebRequest();
    // Aborts a running transfer; it then ends as a network error "Request aborted".
    void Abort();

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    bool isNetworkError() const { return response_.networkError; }
    bool isHttpError() const { return response_.protocolError; }
    long responseCode() const { return response_.status; }
    const std::string& error() const { return response_.error; }
    // The body: all of it once done; before that, what has arrived so far.
    std::string text() const;

    // Blocking GET on the calling thread.
    static WebResponse Fetch(std::string_view url, double timeoutSeconds = 0);
    // Percent-encodes every byte outside the unreserved set (letters, digits, "-._~").
    static std::string EscapeURL(std::string_view text);

  private:
    struct Shared;
    WebRequest(std::string url, double timeoutSeconds);

    std::string url_;
    double timeoutSeconds_ = 0;
    bool sent_ = false;
    bool done_ = false;
    WebResponse response_;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

}  // namespace engine
