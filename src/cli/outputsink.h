// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/bytesink.h"
#include "cli/outputfile.h"

namespace velmora {

// The output that the results of all inputs share, remembering whether a write to it
// failed: an input that cannot be read lets the others go on, an output that cannot be
// written ends the run.
class OutputSink final : public ByteSink {
public:
    explicit OutputSink(OutputFile& output) : output_(output) {}

    [[nodiscard]] Result write(std::string_view bytes) override;
    [[nodiscard]] bool failed() const { return failed_; }

private:
    OutputFile& output_;
    bool failed_ = false;
};

} // namespace velmora
