#pragma once
// Committed page snapshots (tests/fixtures/mining/*.json, made from the
// pages beside them by tests/programs/snapshot_pages) and small lookups the
// mining suites share.

#include "cells/cell_globals.h"
#include "platform/browser/page_document.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace ff::test {

inline std::shared_ptr<PageDocument> LoadPageSnapshot(const char* name)
{
    QFile f(QStringLiteral(FF_FIXTURES_DIR "/mining/") + QString::fromLatin1(name) +
            QStringLiteral(".json"));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << name;
        return nullptr;
    }
    QString why;
    auto doc = PageDocument::fromSnapshot(f.readAll(), &why);
    if (!doc)
        ADD_FAILURE() << name << ": " << why.toStdString();
    return doc;
}

// The first web cell whose Data is `data`, or null.
inline std::shared_ptr<webcell> CellWithData(const QString& data)
{
    for (const auto& c : *gWebCells)
        if (c->Data == data)
            return c;
    return nullptr;
}

} // namespace ff::test
