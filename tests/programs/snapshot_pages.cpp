// Regenerates the page snapshots that the mining tests read without a
// browser: each HTML page is loaded in the offscreen browser and its
// snapshot written beside the pages (one node per line).
//
//   snapshot_pages <output dir> <page.html>...
// e.g. from the build directory:
//   tests/snapshot_pages ../tests/fixtures/mining ../tests/fixtures/mining/pages/*.html
#include "platform/browser/browser_environment.h"
#include "platform/browser/page_loader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv)
{
    ff::PrepareBrowserEnvironment(/*offscreen=*/true);
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: snapshot_pages <output dir> <page.html>...\n");
        return 2;
    }
    const QDir outDir(QString::fromLocal8Bit(argv[1]));
    ff::PageLoader loader(QSize(1024, 768));
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const QFileInfo page(QString::fromLocal8Bit(argv[i]));
        QFile in(page.absoluteFilePath());
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: cannot read\n", argv[i]);
            ++failures;
            continue;
        }
        // A fixed address, so snapshots do not depend on where the tree lives.
        const QUrl address(QStringLiteral("http://fixtures.test/") + page.fileName());
        std::shared_ptr<ff::PageDocument> doc;
        if (loader.loadHtml(QString::fromUtf8(in.readAll()), address))
            doc = loader.snapshot();
        if (!doc) {
            std::fprintf(stderr, "%s: %s\n", argv[i], qPrintable(loader.lastError()));
            ++failures;
            continue;
        }
        QSaveFile out(outDir.filePath(page.completeBaseName() + QStringLiteral(".json")));
        if (!out.open(QIODevice::WriteOnly) || out.write(doc->toSnapshot()) < 0 ||
            !out.commit()) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[i], qPrintable(out.fileName()));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
