// Feeds arbitrary bytes, as what arrived on the single-instance socket, to the readers of its two
// messages: a request (command word and two texts) and an answer (a list of texts). Each is read
// twice: from the first half of the bytes, which must give either nothing or the message the whole
// bytes give, and from all of them. A message that reads is written again and must read back the same.
// The running instance's reader of a connection takes the bytes at once and in pieces (their size
// from the first byte): both must cut the same requests, and the same refusal or none.
#include "shell/InstanceChannel.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

template <typename Read> auto ReadFrom(const QByteArray &bytes, Read read) {
    QDataStream in(bytes);
    return read(in);
}

bool Same(const InstanceChannel::Request &x, const InstanceChannel::Request &y) {
    return x.command == y.command && x.a == y.a && x.b == y.b;
}

// The requests cut from the bytes fed in pieces of that size; nothing in the last place for a refusal.
std::vector<std::optional<InstanceChannel::Request>> Cut(const QByteArray &bytes, qsizetype piece) {
    using R = InstanceChannel::RequestReader::Result;
    InstanceChannel::RequestReader reader;
    std::vector<std::optional<InstanceChannel::Request>> got;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype n = std::min({piece, bytes.size() - at, std::max<qsizetype>(1, reader.room())});
        reader.append(QByteArrayView(bytes).sliced(at, n));
        at += n;
        InstanceChannel::Request r;
        for (R result; (result = reader.next(r)) != R::NeedMore;) {
            if (result == R::Refused) {
                got.emplace_back();
                return got;
            }
            got.emplace_back(r);
        }
    }
    return got;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray all(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray half = all.left(all.size() / 2);

    const auto request = [](QDataStream &in) { return InstanceChannel::ReadRequest(in); };
    const auto r = ReadFrom(all, request);
    const auto rHalf = ReadFrom(half, request);
    if (rHalf && (!r || !Same(*r, *rHalf)))
        std::abort(); // a part of the bytes gives a message the whole do not
    if (r) {
        QByteArray again;
        {
            QDataStream out(&again, QIODevice::WriteOnly);
            out << r->command << r->a << r->b;
        }
        const auto back = ReadFrom(again, request);
        if (!back || !Same(*back, *r))
            std::abort();
    }

    const auto whole = Cut(all, all.size() + 1);
    const auto pieces = Cut(all, all.isEmpty() ? 1 : 1 + uint8_t(all[0]) % 17);
    if (whole.size() != pieces.size())
        std::abort();
    for (size_t i = 0; i < whole.size(); ++i)
        if (whole[i].has_value() != pieces[i].has_value() || (whole[i] && !Same(*whole[i], *pieces[i])))
            std::abort(); // the pieces cut other requests than the whole bytes
    // The first request cut is the one the message reader reads (which knows no limit).
    if (!whole.empty() && whole[0] && (!r || !Same(*r, *whole[0])))
        std::abort();
    if (r && all.size() <= InstanceChannel::kMaxRequestBytes && (whole.empty() || !whole[0]))
        std::abort();

    const auto answer = [](QDataStream &in) { return InstanceChannel::ReadAnswer(in); };
    const auto a = ReadFrom(all, answer);
    const auto aHalf = ReadFrom(half, answer);
    if (aHalf && (!a || *a != *aHalf))
        std::abort();
    if (a) {
        QByteArray again;
        {
            QDataStream out(&again, QIODevice::WriteOnly);
            out << *a;
        }
        const auto back = ReadFrom(again, answer);
        if (!back || *back != *a)
            std::abort();
    }
    return 0;
}
