#pragma once
// Cooperative cancellation: a source raises the request once, every token copied from it sees it.
// The flag is atomic so that a request made on another thread is seen on the main thread.
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

namespace Engine {

/// A read-only view of a cancellation request. A default token can never be canceled.
class CancellationToken {
public:
    /// A token that can never be canceled.
    CancellationToken() = default;
    /// The same as a default token; reads like the call sites that pass "no token".
    static CancellationToken None() { return {}; }

    /// True once the source behind this token was canceled.
    bool IsCancellationRequested() const noexcept { return m_flag && m_flag->load(std::memory_order_acquire); }
    /// True when a source stands behind this token.
    bool CanBeCanceled() const noexcept { return m_flag != nullptr; }
    /// Throws OperationCanceledException carrying this token when cancellation was requested.
    void ThrowIfCancellationRequested() const;
    /// Tokens are equal when they come from the same source (all empty tokens are equal).
    friend bool operator==(const CancellationToken& a, const CancellationToken& b) noexcept {
        return a.m_flag == b.m_flag;
    }

private:
    explicit CancellationToken(std::shared_ptr<const std::atomic<bool>> flag) : m_flag(std::move(flag)) {}
    std::shared_ptr<const std::atomic<bool>> m_flag;
    friend class CancellationTokenSource;
};

/// Raises a cancellation request; may be canceled from any thread, once or many times.
class CancellationTokenSource {
public:
    /// A source that is not canceled yet.
    CancellationTokenSource() : m_flag(std::make_shared<std::atomic<bool>>(false)) {}
    /// Requests cancellation; later calls change nothing.
    void Cancel() noexcept { m_flag->store(true, std::memory_order_release); }
    /// True once Cancel was called.
    bool IsCancellationRequested() const noexcept { return m_flag->load(std::memory_order_acquire); }
    /// A token that observes this source.
    CancellationToken Token() const { return CancellationToken(m_flag); }

private:
    std::shared_ptr<std::atomic<bool>> m_flag;
};

/// Thrown when an operation gives up because cancellation was requested; carries the token.
class OperationCanceledException : public std::runtime_error {
public:
    /// An exception with the given message and no token.
    explicit OperationCanceledException(const std::string& message = "The operation was canceled.")
        : std::runtime_error(message) {}
    /// An exception tied to `token`.
    explicit OperationCanceledException(CancellationToken token,
                                        const std::string& message = "The operation was canceled.")
        : std::runtime_error(message), m_token(std::move(token)) {}
    /// The token whose cancellation caused this, or an empty token.
    const CancellationToken& Token() const noexcept { return m_token; }

private:
    CancellationToken m_token;
};

inline void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException(*this);
}

}  // namespace Engine
