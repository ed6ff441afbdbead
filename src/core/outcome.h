// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace velmora {

// What kind of step failed. Each layer reports its own failures with these; the window and the
// command line each word them in their own way.
enum class FailureKind {
    // A file could not be opened for reading, or is no regular file.
    CannotOpen,
    // A file could not be created or replaced as a whole.
    CannotCreate,
    // A read failed part-way.
    ReadFailed,
    // A write failed, or a file written could not take its place.
    WriteFailed,
    // A file holds more bytes than its reader takes.
    FileTooLarge,
    // A line of a table file gives a cell more than a cell takes.
    EntryTooLong,
    // A text would be longer than the bound it is built under.
    TextTooLarge,
    // An answer the user typed asks for nothing that can be done.
    InvalidAnswer,
    // There is no text to work on.
    NoText,
    // A chain of code-page mix-ups does not undo some part of the text.
    ChainMismatch,
    // Memory ran out. The last kind: a new one goes before it.
    OutOfMemory,
};

// What failed and why: the kind, what it concerns (a file name in the file system's own bytes,
// or the bytes the user typed), and the system's reason when the system gave one.
struct Failure {
    explicit Failure(FailureKind failedKind, std::string failedSubject = {}, int error = 0,
                     std::string failureReason = {})
        : kind(failedKind), subject(std::move(failedSubject)), systemError(error),
          reason(std::move(failureReason)) {}

    FailureKind kind;
    std::string subject;
    // errno, or 0 when the system gave no reason.
    int systemError = 0;
    // The reason in words when the failing library gave one in place of errno; the command
    // line keeps here the whole line it prints, worded where the step failed. Else empty.
    std::string reason;

    friend bool operator==(const Failure&, const Failure&) = default;
};

// The value a step gives, or its failure.
template <typename T> class [[nodiscard]] Outcome {
public:
    Outcome(T value) : state_(std::move(value)) {}
    Outcome(Failure failure) : state_(std::move(failure)) {}

    [[nodiscard]] bool succeeded() const { return state_.index() == 0; }
    explicit operator bool() const { return succeeded(); }
    // Only when succeeded().
    [[nodiscard]] const T& value() const& { return std::get<0>(state_); }
    // Moved out of an outcome about to go, so that nothing refers into it.
    [[nodiscard]] T value() && { return std::get<0>(std::move(state_)); }
    // Only when it failed.
    [[nodiscard]] const Failure& failure() const { return std::get<1>(state_); }

private:
    std::variant<T, Failure> state_;
};

// A step that gives nothing but may fail.
template <> class [[nodiscard]] Outcome<void> {
public:
    Outcome() = default;
    Outcome(Failure failure) : failure_(std::move(failure)) {}

    [[nodiscard]] bool succeeded() const { return !failure_.has_value(); }
    explicit operator bool() const { return succeeded(); }
    // Only when it failed.
    [[nodiscard]] const Failure& failure() const { return *failure_; }

private:
    std::optional<Failure> failure_;
};

using Result = Outcome<void>;

} // namespace velmora
