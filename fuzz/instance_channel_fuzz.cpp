// Feeds arbitrary bytes, as what arrived on the single-instance socket, to the readers of its two
// messages: a request (command word and two texts) and an answer (a list of texts). Each is read
// twice: from the first half of the bytes, which must give either nothing or the message the whole
// bytes give, and from all of them. A message that reads is written again and must read back the same.
#include "shell/InstanceChannel.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

template <typename Read> auto ReadFrom(const QByteArray &bytes, Read read) {
    QDataStream in(bytes);
    return read(in);
}

bool Same(const InstanceChannel::Request &x, const InstanceChannel::Request &y) {
    return x.command == y.command && x.a == y.a && x.b == y.b;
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
