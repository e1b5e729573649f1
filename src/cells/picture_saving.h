#pragma once
// The SAVE PICTURES rule: every picture of the page shown in the browser is
// downloaded into the comparables program's picture folder as " 1.jpg",
// " 2.jpg", ... (the first free numbers).

#include <QString>
#include <chrono>

namespace ff {

// The picture folder: [Directories] CaptureDir of ZOLT700.INI in the Windows
// folder, with a trailing "/"; empty when not set.
QString PictureFolder();

// Copies the resource at an http or https address into the file. False for
// any other scheme, a failed or timed-out fetch, or a file that cannot be
// written; the file is then left as it was.
bool DownloadFile(const QString& address, const QString& file,
                  std::chrono::milliseconds timeout = std::chrono::seconds(30));

// Saves the pictures of CurrentPage().doc; returns how many were saved.
// Without a picture folder it says so and saves nothing.
int SavePictures();

void RegisterPictureSavingRules();

} // namespace ff
