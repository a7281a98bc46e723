#pragma once
// An HTTP server on the loopback address for the web-request tests, on a port the system picks,
// running on its own thread until stopped or destroyed. Each path answers with what the test
// set for it; an unknown path answers 404.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace trickbox::testing {

class LoopbackServer {
  public:
    struct Answer {
        int status = 200;
        std::string body;
        int delayMs = 0;  // wait before answering
    };

    LoopbackServer() { Start(); }
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void Set(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }
    // The last query string received on `path` ("a=1&b=2"), empty when none came.
    std::string LastTarget() const {
        std::lock_guard lock(mutex_);
        return lastTarget_;
    }
    int requests() const { return requests_.load(); }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

    void Stop() {
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }

  private:
    void Start() {
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            ++requests_;
            Answer answer{404, "not found", 0};
            {
                std::lock_guard lock(mutex_);
                lastTarget_ = req.target;
                auto found = answers_.find(req.path);
                if (found != answers_.end())
                    answer = found->second;
            }
            if (answer.delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
            res.status = answer.status;
            res.set_content(answer.body, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::string lastTarget_;
    std::atomic<int> requests_{0};
};

}  // namespace trickbox::testing
