// SAVE PICTURES against a small HTTP server on 127.0.0.1 run by the test.

#include "cells/picture_saving.h"
#include "cells/rules_engine.h"
#include "platform/browser/current_page.h"
#include "platform/browser/page_document.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace ff {
namespace {

using test::ScriptedDialogs;

// Answers GET /<name> with the bytes filed under that name, else 404.
class PictureServer {
public:
    explicit PictureServer(QHash<QString, QByteArray> files) : files_(std::move(files))
    {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
        });
        server_.listen(QHostAddress::LocalHost);
    }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(server_.serverPort()).arg(path);
    }
    bool listening() const { return server_.isListening(); }

private:
    void answer(QTcpSocket* s)
    {
        request_ += s->readAll();
        if (!request_.contains("\r\n\r\n"))
            return;
        const QString path = QString::fromLatin1(request_.split(' ').value(1)).mid(1);
        request_.clear();
        const bool known = files_.contains(path);
        const QByteArray body = known ? files_.value(path) : QByteArray("missing");
        s->write((known ? "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                 QByteArray("Content-Length: ") + QByteArray::number(body.size()) +
                 "\r\nConnection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QString, QByteArray> files_;
    QByteArray request_;
};

class PictureSaving : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        oldRoot = qgetenv("FFERRY_ROOT");
        qputenv("FFERRY_ROOT", root.path().toUtf8());
        QDir(root.path()).mkpath(QStringLiteral("Windows"));
        pictures = root.filePath(QStringLiteral("pics"));
        QDir().mkpath(pictures);
        ResetBrowserGlobals();
    }
    void TearDown() override
    {
        ResetBrowserGlobals();
        qputenv("FFERRY_ROOT", oldRoot);
    }
    void SetCaptureDir(const QString& folder)
    {
        QFile ini(root.filePath(QStringLiteral("Windows/ZOLT700.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[DIRECTORIES]\r\ncapturedir=" + folder.toUtf8() + "\r\n");
    }
    void WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(QDir(pictures).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray ReadFile(const QString& name)
    {
        QFile f(QDir(pictures).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
    // A page whose images have these src attributes.
    void ShowPage(const QString& url, const QStringList& sources)
    {
        auto doc = std::make_shared<PageDocument>();
        PageNode* html = doc->addElement(nullptr, QStringLiteral("html"));
        PageNode* body = doc->addElement(html, QStringLiteral("body"));
        for (const QString& src : sources)
            doc->addElement(body, QStringLiteral("img"), {{QStringLiteral("src"), src}});
        doc->setDocumentInfo(url, QStringLiteral("Listing"));
        doc->finish();
        CurrentPage().doc = doc;
    }
    QString SaveRule() const
    {
        return ApplyRule(QString(), QStringLiteral("keep me"), QString(), QStringLiteral("SAVE PICTURES"),
                         QStringLiteral("FUNCTION"), QString(), QString(), QString(), QString(),
                         QStringLiteral("DATACELL"), RuleOwner{});
    }

    QTemporaryDir root;
    QByteArray oldRoot;
    QString pictures;
    ScriptedDialogs dialogs;
};

TEST_F(PictureSaving, NewPicturesTakeTheFirstFreeNumbersAndOldOnesStay)
{
    PictureServer server({{QStringLiteral("a.jpg"), QByteArray("AAAA")}, {QStringLiteral("b.png"), QByteArray("BB")}});
    ASSERT_TRUE(server.listening());
    SetCaptureDir(pictures);
    WriteFile(QStringLiteral(" 1.jpg"), "old one");
    WriteFile(QStringLiteral(" 2.jpg"), "old two");
    // A relative address, a file: address (refused), a missing picture and an absolute one.
    ShowPage(server.url(QStringLiteral("listing/page.htm")),
             {QStringLiteral("/a.jpg"), QStringLiteral("file:///etc/hostname"), QStringLiteral("/nothing.jpg"),
              server.url(QStringLiteral("b.png"))});

    EXPECT_EQ(SaveRule(), QStringLiteral("keep me"));

    EXPECT_EQ(ReadFile(QStringLiteral(" 1.jpg")), QByteArray("old one"));
    EXPECT_EQ(ReadFile(QStringLiteral(" 2.jpg")), QByteArray("old two"));
    EXPECT_EQ(ReadFile(QStringLiteral(" 3.jpg")), QByteArray("AAAA"));
    EXPECT_EQ(ReadFile(QStringLiteral(" 4.jpg")), QByteArray("BB"));
    EXPECT_EQ(QDir(pictures).entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PictureSaving, WithoutAPictureFolderSaysSoAndSavesNothing)
{
    PictureServer server({{QStringLiteral("a.jpg"), QByteArray("AAAA")}});
    ShowPage(server.url(QStringLiteral("p.htm")), {QStringLiteral("/a.jpg")});
    EXPECT_EQ(SavePictures(), 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().contains(QStringLiteral("CaptureDir")));
    EXPECT_TRUE(QDir(pictures).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir::current().entryList({QStringLiteral(" *.jpg")}, QDir::Files).isEmpty());
}

TEST_F(PictureSaving, OnlyHttpAddressesAreFetched)
{
    const QString target = QDir(pictures).filePath(QStringLiteral(" 1.jpg"));
    for (const char* address : {"file:///etc/hostname", "ftp://127.0.0.1/a.jpg", "not an address", ""})
        EXPECT_FALSE(DownloadFile(QString::fromUtf8(address), target)) << address;
    EXPECT_FALSE(QFile::exists(target));

    SetCaptureDir(pictures);
    ShowPage(QStringLiteral("http://127.0.0.1/"), {});
    EXPECT_EQ(SavePictures(), 0); // a page without pictures
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

} // namespace
} // namespace ff
