// Building a PageDocument from the snapshot script's JSON, and back.
#include "platform/browser/page_document.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace ff {

std::shared_ptr<PageDocument> PageDocument::fromSnapshot(const QByteArray& json, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::shared_ptr<PageDocument>();
    };
    QJsonParseError pe;
    const QJsonDocument jd = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError || !jd.isObject())
        return fail(QStringLiteral("The page snapshot is not valid JSON: %1").arg(pe.errorString()));
    const QJsonObject o = jd.object();
    if (o.value(QLatin1String("v")).toInt() != 1 || !o.value(QLatin1String("n")).isArray())
        return fail(QStringLiteral("The page snapshot has an unknown form."));

    auto doc = std::make_shared<PageDocument>();
    doc->setDocumentInfo(o.value(QLatin1String("url")).toString(),
                         o.value(QLatin1String("title")).toString(),
                         o.value(QLatin1String("bg")).toString(),
                         o.value(QLatin1String("fg")).toString());
    doc->baseUrl_ = o.value(QLatin1String("base")).toString();

    const QJsonArray records = o.value(QLatin1String("n")).toArray();
    std::vector<PageNode*> byIndex;
    byIndex.reserve(size_t(records.size()));
    qint64 maxUid = 0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QJsonArray r = records.at(i).toArray();
        const int kind = r.at(0).toInt();
        const int parentIndex = r.at(1).toInt(-1);
        if (parentIndex >= int(i) || r.size() < 3 || (kind == 1 && r.size() < 5))
            return fail(QStringLiteral("The page snapshot is damaged at node %1.").arg(i));
        PageNode* parent = parentIndex >= 0 ? byIndex[size_t(parentIndex)] : nullptr;
        if (parent && !parent->isElement())
            return fail(QStringLiteral("The page snapshot is damaged at node %1.").arg(i));
        PageNode* n = nullptr;
        if (kind == 1) {
            QList<QPair<QString, QString>> attrs;
            const QJsonArray a = r.at(4).toArray();
            for (qsizetype k = 0; k + 1 < a.size(); k += 2)
                attrs.append({a.at(k).toString(), a.at(k + 1).toString()});
            n = doc->addElement(parent, r.at(3).toString(), attrs);
            // Keep the page's numbers: changes go back to the live page by them.
            doc->byUid_.remove(n->uid_);
            n->uid_ = qint64(r.at(2).toDouble());
            doc->byUid_.insert(n->uid_, n);
            maxUid = std::max(maxUid, n->uid_);
            if (r.size() >= 14) {
                PageBox box{r.at(10).toDouble(), r.at(11).toDouble(), r.at(12).toDouble(),
                            r.at(13).toDouble()};
                const qint64 op = qint64(r.at(9).toDouble());
                doc->setGeometry(n, r.at(5).toInt(), r.at(6).toInt(), r.at(7).toInt(),
                                 r.at(8).toInt(), op ? doc->byUid_.value(op) : nullptr, box);
            }
            if (r.size() >= 15 && r.at(14).isArray()) {
                const QJsonArray s = r.at(14).toArray();
                PageInlineStyle st;
                st.color = s.at(0).toString();
                st.backgroundColor = s.at(1).toString();
                st.fontFamily = s.at(2).toString();
                st.fontSize = s.at(3).toString();
                st.fontWeight = s.at(4).toString();
                st.textAlign = s.at(5).toString();
                st.borderStyle = s.at(6).toString();
                st.borderColor = s.at(7).toString();
                doc->setInlineStyle(n, st);
            }
        } else if (kind == 3) {
            n = doc->addText(parent, r.at(2).toString());
        } else if (kind == 8) {
            n = doc->addComment(parent, r.at(2).toString());
        } else {
            return fail(QStringLiteral("The page snapshot is damaged at node %1.").arg(i));
        }
        byIndex.push_back(n);
    }
    doc->nextUid_ = maxUid + 1;
    doc->finish();
    return doc;
}

QByteArray PageDocument::toSnapshot() const
{
    QJsonArray records;
    for (const PageNode* n : order_) {
        const int parent = n->parent_ ? n->parent_->order_ : -1;
        if (n->isText()) {
            records.append(QJsonArray{3, parent, n->data_});
        } else if (n->isComment()) {
            records.append(QJsonArray{8, parent, n->data_});
        } else {
            QJsonArray attrs;
            for (const auto& a : n->attributes_) {
                attrs.append(a.first);
                attrs.append(a.second);
            }
            QJsonArray r{1, parent, double(n->uid_), n->tagName_, attrs, n->offsetLeft_,
                         n->offsetTop_, n->offsetWidth_, n->offsetHeight_,
                         n->offsetParent_ ? double(n->offsetParent_->uid_) : 0.0, n->box_.left,
                         n->box_.top, n->box_.width, n->box_.height};
            if (n->hasAttribute(QStringLiteral("style"))) {
                const PageInlineStyle& s = n->style_;
                r.append(QJsonArray{s.color, s.backgroundColor, s.fontFamily, s.fontSize,
                                    s.fontWeight, s.textAlign, s.borderStyle, s.borderColor});
            }
            records.append(r);
        }
    }
    QJsonObject o{{QStringLiteral("v"), 1},           {QStringLiteral("url"), url_},
                  {QStringLiteral("title"), title_},  {QStringLiteral("base"), baseUrl_},
                  {QStringLiteral("bg"), bgColor_},   {QStringLiteral("fg"), fgColor_},
                  {QStringLiteral("n"), records}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace ff
