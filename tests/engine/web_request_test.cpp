// HTTP GET over the loopback address: answers, error statuses, refused connections, time-outs,
// the blocking form and address escaping.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/web/WebRequest.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LoopbackServer.h"

namespace {

using engine::WebRequest;
using trickbox::testing::LoopbackServer;

class WebRequestTest : public trickbox::testing::EngineTest {
  protected:
    // Steps frames (with a little real time between them) until the request is done.
    bool StepUntilDone(const WebRequest& request, int maxFrames = 500) {
        // The limit keeps a lost completion from hanging the test: 500 frames of at least 5 ms
        // give a request 2.5 seconds or more. The result tells the caller whether it finished or
        // ran out of frames.
        for (int i = 0; i < maxFrames && !request.isDone(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Step();
        }
        return request.isDone();
    }
    LoopbackServer server_;
};

TEST_F(WebRequestTest, AnswersStatusesAndFailures) {
    server_.Set("/ok", {200, R"({"a":1})"});
    server_.Set("/broken", {500, "boom"});
    // A server that was listening and then stopped leaves an address where nothing answers, which
    // gives a refused connection without guessing at a free port.
    LoopbackServer closed;
    const std::string refused = closed.Url("/x");
    closed.Stop();

    // The two error flags exclude each other. An HTTP error is still an answer, with status and
    // body; a network error has neither, so the status is 0 and the body empty.
    struct Case {
        std::string url;
        bool networkError;
        bool httpError;
        long status;
        std::string body;
    };
    const Case cases[] = {
        {server_.Url("/ok"), false, false, 200, R"({"a":1})"},
        {server_.Url("/broken"), false, true, 500, "boom"},
        {server_.Url("/missing"), false, true, 404, "not found"},
        {refused, true, false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = WebRequest::Get(c.url, 5);
        EXPECT_FALSE(request->isDone());
        request->SendWebRequest();
        // The completion arrives only through the frame loop.
        EXPECT_FALSE(request->isDone());
        ASSERT_TRUE(StepUntilDone(*request));
        EXPECT_EQ(request->isNetworkError(), c.networkError);
        EXPECT_EQ(request->isHttpError(), c.httpError);
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->text(), c.body);
        // The error text is empty exactly when both flags are false.
        EXPECT_EQ(request->error().empty(), !c.networkError && !c.httpError);
    }
}

TEST_F(WebRequestTest, TimeOutIsANetworkError) {
    // The answer is held back for 600 ms, well past the 0.1 second limit of the request.
    server_.Set("/slow", {200, "late", 600});
    auto request = WebRequest::Get(server_.Url("/slow"), 0.1);
    request->SendWebRequest();
    ASSERT_TRUE(StepUntilDone(*request));
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_FALSE(request->error().empty());
}

TEST_F(WebRequestTest, DroppingARunningRequestAbortsIt) {
    server_.Set("/slow", {200, "late", 1200});
    const auto started = std::chrono::steady_clock::now();
    {
        auto request = WebRequest::Get(server_.Url("/slow"));
        request->SendWebRequest();
        // Gives the transfer time to get under way, so that leaving the block drops a running
        // request. If the release waited for the answer, 1200 ms would pass and the check below
        // would fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The transfer noticed the abort well before the answer came.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900));
    Step(3);  // the dropped request's completion, if posted, finds nothing
}

// Fetch returns its result directly, with no frames stepped. Schemes other than HTTP and an empty
// address end as network errors with an empty body.
TEST_F(WebRequestTest, BlockingFetchAndRefusedSchemes) {
    server_.Set("/ok", {200, "fine"});
    const auto ok = WebRequest::Fetch(server_.Url("/ok"), 5);
    EXPECT_TRUE(ok.ok());
    EXPECT_EQ(ok.body, "fine");
    EXPECT_EQ(ok.status, 200);

    const auto slow = [&] {
        server_.Set("/slow", {200, "late", 600});
        return WebRequest::Fetch(server_.Url("/slow"), 0.1);
    }();
    EXPECT_TRUE(slow.networkError);

    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://x", ""}) {
        SCOPED_TRACE(url);
        const auto refused = WebRequest::Fetch(url, 1);
        EXPECT_TRUE(refused.networkError);
        EXPECT_EQ(refused.body, "");
    }
}

// Escaping works byte by byte with upper-case hex digits: the two UTF-8 bytes of one accented
// letter become two escapes. A space becomes %20, not a plus sign.
TEST(WebRequestEscape, EscapesEverythingButUnreserved) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"Abc-._~09", "Abc-._~09"},
        {"A:Rows,B:Columns", "A%3ARows%2CB%3AColumns"},
        {"a b&c=d/e?", "a%20b%26c%3Dd%2Fe%3F"},
        {"\xC3\xA9", "%C3%A9"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(WebRequest::EscapeURL(in), out) << in;
}

}  // namespace
