#pragma once
// Requests that refresh a spreadsheet-data asset from the spreadsheet web service.
//
// RSDFetchRequest::Create gives the non-blocking form over a live behaviour (a routine on it,
// checked once per frame, giving up after 60 seconds of real time) and the blocking form
// otherwise (it holds the calling thread, with the same 60-second limit). Both call back with a
// success flag and the answer text; a failure answers "{}".
//
// Addresses: "<server>getSheets?spreadsheetId=<id>&requestData=<escaped data>" and
// "<server>getData?spreadsheetId=<id>&sheetName=<escaped name>", the server address always
// ending in "/".
#include <functional>
#include <memory>
#include <string>

#include "engine/async/Routine.h"
#include "engine/core/Component.h"

namespace Rook::Sheet {

using FetchCallback = std::function<void(bool success, const std::string& text)>;

class RSDFetchRequest {
  public:
    static constexpr double kTimeoutSeconds = 60.0;

    virtual ~RSDFetchRequest() = default;

    static std::shared_ptr<RSDFetchRequest> Create(const std::string& serverURL,
                                                   const std::string& spreadsheetId,
                                                   engine::Component* caller);
    static std::shared_ptr<RSDFetchRequest> Create(const std::string& serverURL,
                                                   const std::string& spreadsheetId,
                                                   const std::string& requestData,
                                                   engine::Component* caller);
    static std::string AddTrailingSlash(const std::string& url);

    std::string ConstructFetchSheetURL() const;
    std::string ConstructFetchSheetURL(const std::string& sheetName) const;

    [[nodiscard]] virtual bool Fetch(FetchCallback onCompleted) = 0;
    [[nodiscard]] virtual bool FetchSheet(const std::string& sheetName,
                                          FetchCallback onCompleted) = 0;

    const std::string& serverUrl() const { return _serverUrl; }

  protected:
    RSDFetchRequest(const std::string& serverURL, std::string spreadsheetId,
                    std::string requestData);

    std::string _serverUrl;
    std::string _spreadsheetId;
    std::string _requestData;
};

class RSDFetchRequestAsync : public RSDFetchRequest {
  public:
    RSDFetchRequestAsync(const std::string& serverURL, std::string spreadsheetId,
                         std::string requestData, engine::Behaviour* caller);
    // Start the routine and answer false at once: the outcome comes through the callback.
    [[nodiscard]] bool Fetch(FetchCallback onCompleted) override;
    [[nodiscard]] bool FetchSheet(const std::string& sheetName, FetchCallback onCompleted) override;

  private:
    bool Start(std::string url, FetchCallback onCompleted);

    engine::Ref<engine::Behaviour> _caller;
};

class RSDFetchRequestSync : public RSDFetchRequest {
  public:
    RSDFetchRequestSync(const std::string& serverURL, std::string spreadsheetId,
                        std::string requestData);
    // True, after calling back with the text, when the answer came; false, after calling back
    // with (false, "{}"), otherwise.
    [[nodiscard]] bool Fetch(FetchCallback onCompleted) override;
    [[nodiscard]] bool FetchSheet(const std::string& sheetName, FetchCallback onCompleted) override;

  private:
    bool Run(const std::string& url, const FetchCallback& onCompleted, bool logComplete);
};

}  // namespace Rook::Sheet
