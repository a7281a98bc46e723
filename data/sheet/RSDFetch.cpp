/*
 * Builds the web service address for a spreadsheet and fetches it, either frame by frame on a
 * behaviour or blocking the calling thread. Create chooses the form, and Fetch and FetchSheet
 * build the address from the stored ids. The asynchronous form hands address and callback to
 * RequestCoroutine, where OnceCallback guards the single call; the blocking form does its work
 * inside Run. The returned bool tells the outcome only in the blocking form, so asynchronous
 * callers must rely on the callback.
 */
#include "data/sheet/RSDFetch.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/web/WebRequest.h"

namespace Rook::Sheet {

namespace {

// Calls back exactly once: with the outcome, or with (false, "{}") when the routine that owns it
// ends without one (its component was destroyed first).
class OnceCallback {
  public:
    explicit OnceCallback(FetchCallback callback) : callback_(std::move(callback)) {}
    OnceCallback(const OnceCallback&) = delete;
    OnceCallback& operator=(const OnceCallback&) = delete;
    // Runs when the coroutine frame is destroyed, even while it is suspended at a co_yield. After
    // a normal end callback_ is already empty and nothing happens. Exceptions are caught because
    // one leaving a destructor terminates the program.
    ~OnceCallback() {
        if (callback_) {
            try {
                Call(false, "{}");
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("[RSDFetchRequestAsync] callback failed: ") + e.what());
            }
        }
    }
    void Call(bool success, const std::string& text) {
        // The member is emptied before the call, so when the callback throws, the destructor finds
        // nothing left to call. The explicit null is needed because a moved-from std::function is
        // in an unspecified state.
        FetchCallback callback = std::move(callback_);
        callback_ = nullptr;
        if (callback)
            callback(success, text);
    }

  private:
    FetchCallback callback_;
};

// Takes both arguments by value: the coroutine outlives the Start call that made it, and
// references would dangle after a suspension.
engine::Routine RequestCoroutine(std::string url, FetchCallback callback) {
    OnceCallback onCompleted(std::move(callback));
    engine::Log::Info(fmt::format("[RSDFetchRequestAsync] RequestCoroutine : '{0}' ...", url));
    auto request = engine::WebRequest::Get(url);
    request->SendWebRequest();
    const double started = engine::Time::realtimeSinceStartup();
    bool timedOut = false;
    while (!request->isDone() && !request->isNetworkError() && !request->isHttpError()) {
        // Tested once per resumed frame, so a request started at 12.5 gives up at the first frame
        // where the clock reads 72.5 or more. The loop condition is read first, so a request found
        // finished on that frame still counts as answered.
        if (engine::Time::realtimeSinceStartup() - started >= RSDFetchRequest::kTimeoutSeconds) {
            engine::Log::Error("Timeout");
            engine::Log::Error(request->text());
            timedOut = true;
            break;
        }
        co_yield engine::WaitForNextFrame{};
    }
    if (timedOut) {
        request->Abort();
        onCompleted.Call(false, "{}");
        co_return;
    }
    if (request->isNetworkError() || request->isHttpError()) {
        engine::Log::Error(fmt::format(
            "[RSDFetchRequestAsync] RequestCoroutine : Server returned '{0}'", request->error()));
        onCompleted.Call(false, "{}");
        co_return;
    }
    engine::Log::Info("[RSDFetchRequestAsync] complete ");
    onCompleted.Call(true, request->text());
}

}  // namespace

RSDFetchRequest::RSDFetchRequest(const std::string& serverURL, std::string spreadsheetId,
                                 std::string requestData)
    : _serverUrl(AddTrailingSlash(serverURL)),
      _spreadsheetId(std::move(spreadsheetId)),
      _requestData(std::move(requestData)) {}

std::shared_ptr<RSDFetchRequest> RSDFetchRequest::Create(const std::string& serverURL,
                                                         const std::string& spreadsheetId,
                                                         engine::Component* caller) {
    return Create(serverURL, spreadsheetId, std::string(), caller);
}

std::shared_ptr<RSDFetchRequest> RSDFetchRequest::Create(const std::string& serverURL,
                                                         const std::string& spreadsheetId,
                                                         const std::string& requestData,
                                                         engine::Component* caller) {
    // A null caller, or a component that is not a Behaviour, makes the cast null and leads to the
    // blocking request, as does a destroyed behaviour or one without a game object.
    auto* behaviour = dynamic_cast<engine::Behaviour*>(caller);
    if (behaviour != nullptr && !behaviour->destroyed() && behaviour->gameObjectOrNull() != nullptr)
        return std::make_shared<RSDFetchRequestAsync>(serverURL, spreadsheetId, requestData,
                                                      behaviour);
    return std::make_shared<RSDFetchRequestSync>(serverURL, spreadsheetId, requestData);
}

std::string RSDFetchRequest::AddTrailingSlash(const std::string& url) {
    // The empty test must come first, as back() on an empty string is undefined. An empty address
    // becomes "/", "srv" becomes "srv/" and "srv/" stays.
    if (!url.empty() && url.back() == '/')
        return url;
    return url + "/";
}

std::string RSDFetchRequest::ConstructFetchSheetURL() const {
    // Id and data are escaped because a character such as '&' would otherwise start a new
    // parameter. Empty data leaves "requestData=" at the end.
    return fmt::format("{0}getSheets?spreadsheetId={1}&requestData={2}", _serverUrl,
                       engine::WebRequest::EscapeURL(_spreadsheetId),
                       engine::WebRequest::EscapeURL(_requestData));
}

std::string RSDFetchRequest::ConstructFetchSheetURL(const std::string& sheetName) const {
    return fmt::format("{0}getData?spreadsheetId={1}&sheetName={2}", _serverUrl,
                       engine::WebRequest::EscapeURL(_spreadsheetId),
                       engine::WebRequest::EscapeURL(sheetName));
}

RSDFetchRequestAsync::RSDFetchRequestAsync(const std::string& serverURL, std::string spreadsheetId,
                                           std::string requestData, engine::Behaviour* caller)
    : RSDFetchRequest(serverURL, std::move(spreadsheetId), std::move(requestData)),
      _caller(caller) {}

bool RSDFetchRequestAsync::Start(std::string url, FetchCallback onCompleted) {
    if (!_caller) {
        engine::Log::Error(
            "[RSDFetchRequestAsync] Invalid caller passed, a valid component must be given");
        return false;
    }
    _caller->StartCoroutine(RequestCoroutine(std::move(url), std::move(onCompleted)));
    return false;
}

bool RSDFetchRequestAsync::Fetch(FetchCallback onCompleted) {
    return Start(ConstructFetchSheetURL(), std::move(onCompleted));
}

bool RSDFetchRequestAsync::FetchSheet(const std::string& sheetName, FetchCallback onCompleted) {
    return Start(ConstructFetchSheetURL(sheetName), std::move(onCompleted));
}

RSDFetchRequestSync::RSDFetchRequestSync(const std::string& serverURL, std::string spreadsheetId,
                                         std::string requestData)
    : RSDFetchRequest(serverURL, std::move(spreadsheetId), std::move(requestData)) {}

// The callback has run, on the same thread, by the time this returns. It is optional: an empty
// std::function throws when called, hence the tests.
bool RSDFetchRequestSync::Run(const std::string& url, const FetchCallback& onCompleted,
                              bool logComplete) {
    engine::Log::Info(fmt::format("[RSDFetchRequestSync] FetchSheet : '{0}' ...", url));
    const engine::WebResponse response = engine::WebRequest::Fetch(url, kTimeoutSeconds);
    if (!response.ok()) {
        engine::Log::Error(fmt::format("[RSDFetchRequestSync] FetchSheet : Server returned '{0}'",
                                       response.error));
        if (onCompleted)
            onCompleted(false, "{}");
        return false;
    }
    if (onCompleted)
        onCompleted(true, response.body);
    if (logComplete)
        engine::Log::Info("FetchSheet complete");
    return true;
}

bool RSDFetchRequestSync::Fetch(FetchCallback onCompleted) {
    return Run(ConstructFetchSheetURL(), onCompleted, true);
}

bool RSDFetchRequestSync::FetchSheet(const std::string& sheetName, FetchCallback onCompleted) {
    return Run(ConstructFetchSheetURL(sheetName), onCompleted, false);
}

}  // namespace Rook::Sheet
