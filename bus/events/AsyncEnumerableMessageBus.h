#pragma once
// AsyncEnumerableMessageBus: the messages of each type as one shared asynchronous stream.
//
//   auto scores = AsyncEnumerableMessageBus::Default().Receive<Score>();
//   ...
//   Task<> Show(std::shared_ptr<engine::IAsyncEnumerable<Score>> scores) {
//       auto e = scores->GetAsyncEnumerator();
//       while (co_await e->MoveNextAsync())
//           Draw(e->Current());
//   }
//   ...
//   AsyncEnumerableMessageBus::Default().Publish(Score{3});   // any thread, never waits
//
// The first Receive<T> makes T's pipe: an unbounded single-reader channel, drained from then on
// by a multicast stream that hands each message to every consumer iterating at that moment (see
// engine/async/AsyncStream.h). Every Receive<T> gives that same stream. Publishing a type nobody
// has received yet drops the message. Dispose completes every stream: consumers see the end
// after the messages they were handed.
//
// Threads. Publish and Receive may be called from any thread; the type table and the disposed
// flag are guarded by one lock, and a publish writes its message under that lock, so a publish
// racing Dispose is either delivered or refused with ObjectDisposedException, never lost.
// Consumers iterate on the main thread; their continuations run in frame step 2 (the main-thread
// queue), never on the publishing thread.
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include <fmt/format.h>

#include "bus/Disposable.h"
#include "bus/Exceptions.h"
#include "bus/TypeInfo.h"
#include "bus/events/Message.h"
#include "engine/async/AsyncStream.h"
#include "engine/async/Channel.h"

namespace Tavrin::Events::AsyncBus::AsyncEnumerable {

namespace Internal {

// The erased side of a type's pipe, as the bus's table holds it.
class StreamPipeBase : public IDisposable {
  public:
    // Writes the message to the channel without waiting; false once the pipe is disposed.
    virtual bool Offer(const MessageRef& msg) = 0;
};

// The pipe of messages of type T: the channel's writer, the multicast stream reading it, and
// the connection that keeps the stream reading. Connected when made.
template <typename T>
class StreamPipe final : public StreamPipeBase {
  public:
    static std::shared_ptr<StreamPipeBase> Make() { return std::make_shared<StreamPipe>(); }

    StreamPipe()
        : Writer(channel_.Writer()),
          MulticastSource(engine::MulticastAsyncStream<T>::Create(channel_.Reader())),
          Connection(MulticastSource->Connect()) {}

    bool Offer(const MessageRef& msg) override { return Writer.TryWrite(msg.Get<T>()); }

    // Completes the channel (consumers see the end once their messages are through) and
    // releases the connection.
    void Dispose() override {
        Writer.TryComplete();
        Connection.Dispose();
    }

  private:
    engine::Channel<T> channel_;

  public:
    engine::ChannelWriter<T> Writer;
    std::shared_ptr<engine::MulticastAsyncStream<T>> MulticastSource;
    engine::AsyncStreamConnection Connection;
};

using StreamPipeFactory = std::shared_ptr<StreamPipeBase> (*)();

}  // namespace Internal

class IAsyncEnumerablePublisher {
  public:
    virtual ~IAsyncEnumerablePublisher() = default;

    template <MessageType T>
    void Publish(T msg) {
        PublishCore(MessageRef(msg));
    }

  protected:
    // `msg` is valid only during the call.
    virtual void PublishCore(const MessageRef& msg) = 0;
};

class IAsyncEnumerableReceiver {
  public:
    virtual ~IAsyncEnumerableReceiver() = default;

    template <MessageType T>
    std::shared_ptr<engine::IAsyncEnumerable<T>> Receive() {
        auto pipe = std::dynamic_pointer_cast<Internal::StreamPipe<T>>(
            ReceiveCore(Tavrin::Internal::TypeInfo::Of<T>(), &Internal::StreamPipe<T>::Make));
        if (!pipe) {
            throw InvalidCastException(fmt::format("The stream pipe is not one of {0}",
                                                   Tavrin::Internal::TypeInfo::Of<T>().FullName()));
        }
        return pipe->MulticastSource;
    }

  protected:
    // The pipe of `type`, made with `make` when there is none.
    virtual std::shared_ptr<Internal::StreamPipeBase> ReceiveCore(
        const Tavrin::Internal::TypeInfo& type, Internal::StreamPipeFactory make) = 0;
};

class AsyncEnumerableMessageBus : public IAsyncEnumerablePublisher,
                                  public IAsyncEnumerableReceiver,
                                  public IDisposable {
  public:
    AsyncEnumerableMessageBus() = default;
    AsyncEnumerableMessageBus(const AsyncEnumerableMessageBus&) = delete;
    AsyncEnumerableMessageBus& operator=(const AsyncEnumerableMessageBus&) = delete;

    // A shared bus, made on first use, for the rest of the run.
    static AsyncEnumerableMessageBus& Default();

    // Disposes every pipe (completing its stream) and refuses later publishes and receives.
    // The table keeps its entries. Idempotent.
    void Dispose() override;

  protected:
    // ObjectDisposedException ("AsyncEnumerableMessageBus") once disposed.
    void PublishCore(const MessageRef& msg) override;
    // ObjectDisposedException ("AsyncEnumerableMessageBus") once disposed.
    std::shared_ptr<Internal::StreamPipeBase> ReceiveCore(
        const Tavrin::Internal::TypeInfo& type, Internal::StreamPipeFactory make) override;

  private:
    std::mutex mutex_;  // guards pipes_ and disposed_
    std::unordered_map<std::type_index, std::shared_ptr<Internal::StreamPipeBase>> pipes_;
    bool disposed_ = false;
};

}  // namespace Tavrin::Events::AsyncBus::AsyncEnumerable
