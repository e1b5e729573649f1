#pragma once
// A shell launcher for tests: records every request GShell (or the help
// pop-up) hands it and answers with a fixed shell code, installed for the
// life of the object.

#include "common/shell_launch.h"

#include <vector>

namespace ff::test {

class RecordingLauncher final : public ShellLauncher {
public:
    explicit RecordingLauncher(std::int32_t answer = 42) : answer_(answer), previous_(InstallShellLauncher(this)) {}
    ~RecordingLauncher() override { InstallShellLauncher(previous_); }
    RecordingLauncher(const RecordingLauncher&) = delete;
    RecordingLauncher& operator=(const RecordingLauncher&) = delete;

    std::int32_t launch(const ShellRequest& request) override
    {
        requests.push_back(request);
        return answer_;
    }
    std::vector<ShellRequest> requests;

private:
    std::int32_t answer_;
    ShellLauncher* previous_;
};

} // namespace ff::test
