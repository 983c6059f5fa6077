// The video-frame reader over FFmpeg: libavformat finds the stream and reads its packets, libavcodec
// decodes them, libswscale converts each picture into 32-bit blue, green, red and alpha.
#include "platform/media/VideoFrameReader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/intreadwrite.h>
#include <libswscale/swscale.h>
}

#include <QFile>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace media {

namespace {

// The file, read through a handle of our own. The container context may open nothing itself: a
// playlist, a list of files or a reference to other media (HLS, concat, DASH, image sequences, movie
// references ...) would have the demuxer open other files, devices that never end, or network
// addresses that the file names. Every such open is refused (no protocol is allowed).
class FileSource {
public:
    FileSource() = default;
    FileSource(const FileSource &) = delete;
    FileSource &operator=(const FileSource &) = delete;
    ~FileSource() { Release(); }

    // The read context over the file; nullptr when the file cannot be opened.
    AVIOContext *Open(const QString &inPath) {
        Release();
        file_.setFileName(inPath);
        if (!file_.open(QIODevice::ReadOnly))
            return nullptr;
        constexpr int kBuffer = 64 * 1024;
        auto *buffer = static_cast<unsigned char *>(av_malloc(kBuffer));
        if (!buffer)
            return nullptr;
        io_ = avio_alloc_context(buffer, kBuffer, 0, &file_, Read, nullptr, Seek);
        if (!io_)
            av_free(buffer);
        return io_;
    }
    // After the context that read through it has been closed.
    void Release() {
        if (io_) {
            av_freep(&io_->buffer);
            avio_context_free(&io_);
        }
        file_.close();
    }

private:
    static int Read(void *opaque, uint8_t *buf, int size) {
        const qint64 got = static_cast<QFile *>(opaque)->read(reinterpret_cast<char *>(buf), size);
        return got < 0 ? AVERROR(EIO) : got == 0 ? AVERROR_EOF : int(got);
    }
    static int64_t Seek(void *opaque, int64_t offset, int whence) {
        auto *f = static_cast<QFile *>(opaque);
        if (whence & AVSEEK_SIZE)
            return f->size();
        whence &= ~AVSEEK_FORCE;
        const int64_t to = whence == SEEK_SET   ? offset
                           : whence == SEEK_CUR ? f->pos() + offset
                           : whence == SEEK_END ? f->size() + offset
                                                : -1;
        return to >= 0 && f->seek(to) ? to : AVERROR(EINVAL);
    }

    QFile file_;
    AVIOContext *io_ = nullptr;
};

// Opens a file's container through source and reads its header; nullptr when it cannot. The
// container is AVI, whatever the bytes look like: FFmpeg's guess would take any file it can read
// (an icon file, a PNG or JPEG picture, a playlist) and decode its pictures at whatever size they
// state, before the caller could judge a frame.
AVFormatContext *OpenContainer(const QString &inPath, FileSource &source) {
    const AVInputFormat *avi = av_find_input_format("avi");
    AVIOContext *io = avi ? source.Open(inPath) : nullptr;
    AVFormatContext *fmt = io ? avformat_alloc_context() : nullptr;
    if (!fmt)
        return nullptr;
    fmt->pb = io;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "none", 0);
    // The bytes come from the source; the name is only the context's label.
    const QByteArray name = QFile::encodeName(inPath);
    const int opened = avformat_open_input(&fmt, name.constData(), avi, &options); // frees fmt on failure
    av_dict_free(&options);
    return opened < 0 ? nullptr : fmt;
}

// The option that has a decoder refuse a picture of more pixels than the caller's limit.
void LimitPixels(AVDictionary **inOptions, const gdi::PixelLimit &inLimit) {
    av_dict_set_int(inOptions, "max_pixels", std::min(inLimit.maxPixels, gdi::kLayerLimit.maxPixels), 0);
}

// The PNG chunks that the decoder inflates, into text or a colour profile, to whatever size their
// data unpacks to (a chunk of 500 KB to 512 MB): a frame's pixels need none of them.
bool InflatedChunk(const uint8_t *inType) {
    return std::memcmp(inType, "zTXt", 4) == 0 || std::memcmp(inType, "iTXt", 4) == 0 ||
           std::memcmp(inType, "iCCP", 4) == 0;
}

// Takes those chunks out of a frame that is a PNG picture (the chunks after them move up); other
// frames stay as they are. Past a chunk whose length runs beyond the frame (where the decoder stops
// as well) the bytes stay as they are. False when the frame cannot be changed.
bool DropInflatedPNGChunks(AVPacket *packet) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (packet->size < 8 || std::memcmp(packet->data, kSignature, 8) != 0)
        return true;
    if (av_packet_make_writable(packet) < 0)
        return false;
    uint8_t *d = packet->data;
    const size_t n = size_t(packet->size);
    size_t in = 8, out = 8;
    while (n - in >= 12) {
        const size_t whole = size_t(AV_RB32(d + in)) + 12;
        if (whole > n - in)
            break;
        if (!InflatedChunk(d + in + 4)) {
            std::memmove(d + out, d + in, whole);
            out += whole;
        }
        in += whole;
    }
    std::memmove(d + out, d + in, n - in);
    av_shrink_packet(packet, int(out + (n - in)));
    return true;
}

int FirstVideoStream(const AVFormatContext *fmt) {
    for (unsigned i = 0; i < fmt->nb_streams; ++i)
        if (fmt->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            return int(i);
    return -1;
}

} // namespace

struct VideoFrameReader::State {
    explicit State(const gdi::PixelLimit &inLimit) : limit(inLimit) {}
    QString path;
    gdi::PixelLimit limit; // the caller's, for every frame
    FileSource source; // outlives fmt, which reads through it
    AVFormatContext *fmt = nullptr;
    int stream = -1;
    int32_t width = 0, height = 0;
    int64_t frameCount = -1; // -1 not known yet
    AVCodecContext *codec = nullptr;
    SwsContext *sws = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    uint8_t *converted[4] = {nullptr, nullptr, nullptr, nullptr}; // the picture as libswscale writes it
    int convertedStride[4] = {0, 0, 0, 0};
    bool codecFailed = false;
    bool demuxEnded = false; // the decoder has been told the stream ended
    int64_t next = 0;        // the number of the frame the decoder gives next

    ~State() {
        av_freep(&converted[0]);
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&fmt);
    }

    AVStream *Stream() const { return fmt->streams[stream]; }

    bool OpenDecoder() {
        if (codec)
            return true;
        if (codecFailed)
            return false;
        codecFailed = true;
        const AVCodec *decoder = avcodec_find_decoder(Stream()->codecpar->codec_id);
        if (!decoder)
            return false;
        codec = avcodec_alloc_context3(decoder);
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        if (!codec || !frame || !packet || avcodec_parameters_to_context(codec, Stream()->codecpar) < 0)
            return false;
        codec->thread_count = 0; // as many as the machine gives
        AVDictionary *options = nullptr;
        LimitPixels(&options, limit);
        const int opened = avcodec_open2(codec, decoder, &options);
        av_dict_free(&options);
        if (opened < 0)
            return false;
        codecFailed = false;
        return true;
    }

    // Back to the first frame of the stream.
    bool Rewind() {
        const int64_t start = Stream()->start_time == AV_NOPTS_VALUE ? 0 : Stream()->start_time;
        if (av_seek_frame(fmt, stream, start, AVSEEK_FLAG_BACKWARD) < 0 &&
            av_seek_frame(fmt, stream, start, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0)
            return false;
        avcodec_flush_buffers(codec);
        demuxEnded = false;
        next = 0;
        return true;
    }

    // The next decoded picture into frame; false at the end of the stream or on a read error.
    bool DecodeNext() {
        for (;;) {
            const int r = avcodec_receive_frame(codec, frame);
            if (r == 0)
                return true;
            if (r != AVERROR(EAGAIN) || demuxEnded)
                return false;
            const int got = av_read_frame(fmt, packet);
            if (got < 0) {
                demuxEnded = true;
                avcodec_send_packet(codec, nullptr); // let the decoder give what it holds
                continue;
            }
            // A damaged packet is passed over, as players do.
            if (packet->stream_index == stream &&
                (Stream()->codecpar->codec_id != AV_CODEC_ID_PNG || DropInflatedPNGChunks(packet)))
                avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }

    // The converted picture, in memory laid out as libswscale wants it: its vector code writes
    // whole blocks of pixels, so a row may be written up to a block past the picture's width. The
    // rows are then copied into the caller's memory, which holds the picture and nothing more.
    bool Convert(uint8_t *outPixels, int32_t inStride) {
        sws = sws_getCachedContext(sws, frame->width, frame->height, AVPixelFormat(frame->format), width,
                                   height, AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!sws || !AllocateConverted())
            return false;
        if (sws_scale(sws, frame->data, frame->linesize, 0, frame->height, converted, convertedStride) !=
            height)
            return false;
        const size_t rowBytes = size_t(4) * size_t(width);
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(outPixels + size_t(y) * size_t(inStride),
                        converted[0] + size_t(y) * size_t(convertedStride[0]), rowBytes);
        return true;
    }

    // Rows whose length is a multiple of the widest block libswscale writes (64 bytes, 16 pixels),
    // from an allocation aligned for it and padded past the last row.
    bool AllocateConverted() {
        if (converted[0])
            return true;
        return av_image_alloc(converted, convertedStride, FFALIGN(width, 16), height, AV_PIX_FMT_BGRA, 64) >=
               0;
    }
};

VideoFrameReader::VideoFrameReader() = default;

VideoFrameReader::~VideoFrameReader() = default;

bool VideoFrameReader::Open(const QString &inPath, const gdi::PixelLimit &inLimit) {
    Close();
    // The libraries' own reports of damaged data (what the caller learns from the results) stay quiet.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    auto s = std::make_unique<State>(inLimit);
    s->path = inPath;
    s->fmt = OpenContainer(inPath, s->source);
    if (!s->fmt)
        return false;
    s->stream = FirstVideoStream(s->fmt);
    if (s->stream < 0 || s->fmt->streams[s->stream]->codecpar->width < 1 ||
        s->fmt->streams[s->stream]->codecpar->height < 1) {
        // A header that does not give the streams' kinds and sizes is probed, by decoding a few
        // packets within the same bound on pixels.
        std::vector<AVDictionary *> options(s->fmt->nb_streams, nullptr);
        for (AVDictionary *&o : options)
            LimitPixels(&o, inLimit);
        const int probed = avformat_find_stream_info(s->fmt, options.data());
        for (AVDictionary *&o : options)
            av_dict_free(&o);
        if (probed < 0)
            return false;
        s->stream = FirstVideoStream(s->fmt);
        if (s->stream < 0)
            return false;
    }
    // Only this stream's packets are wanted.
    for (unsigned i = 0; i < s->fmt->nb_streams; ++i)
        if (int(i) != s->stream)
            s->fmt->streams[i]->discard = AVDISCARD_ALL;
    const AVCodecParameters *p = s->Stream()->codecpar;
    // A stream whose frames are larger than the caller's limit is refused before anything is decoded.
    if (!inLimit.Allows(p->width, p->height))
        return false;
    s->width = p->width;
    s->height = p->height;
    s_ = std::move(s);
    return true;
}

void VideoFrameReader::Close() {
    s_.reset();
}

bool VideoFrameReader::IsOpen() const {
    return s_ != nullptr;
}

int32_t VideoFrameReader::Width() const {
    return s_ ? s_->width : 0;
}

int32_t VideoFrameReader::Height() const {
    return s_ ? s_->height : 0;
}

int64_t VideoFrameReader::FrameCount() {
    if (!s_)
        return 0;
    if (s_->frameCount >= 0)
        return s_->frameCount;
    s_->frameCount = s_->Stream()->nb_frames > 0 ? s_->Stream()->nb_frames : 0;
    if (s_->frameCount == 0) {
        // No count in the header: the stream's packets are read (not decoded) in a context of their
        // own, so the reading position of the frames stays where it is.
        FileSource source;
        AVFormatContext *count = OpenContainer(s_->path, source);
        AVPacket *packet = av_packet_alloc();
        if (count && packet && unsigned(s_->stream) < count->nb_streams) {
            for (unsigned i = 0; i < count->nb_streams; ++i)
                if (int(i) != s_->stream)
                    count->streams[i]->discard = AVDISCARD_ALL;
            int64_t n = 0;
            while (av_read_frame(count, packet) >= 0) {
                if (packet->stream_index == s_->stream)
                    ++n;
                av_packet_unref(packet);
            }
            s_->frameCount = n;
        }
        av_packet_free(&packet);
        avformat_close_input(&count);
        source.Release();
    }
    return s_->frameCount;
}

int64_t VideoFrameReader::DurationMs() {
    if (!s_)
        return 0;
    const AVStream *st = s_->Stream();
    const AVRational ms{1, 1000};
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        return av_rescale_q_rnd(st->duration, st->time_base, ms, AV_ROUND_DOWN);
    AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    if (rate.num > 0 && rate.den > 0)
        return av_rescale_q_rnd(FrameCount(), av_inv_q(rate), ms, AV_ROUND_DOWN);
    if (s_->fmt->duration != AV_NOPTS_VALUE && s_->fmt->duration > 0)
        return s_->fmt->duration / (AV_TIME_BASE / 1000);
    return 0;
}

bool VideoFrameReader::ReadFrame(int64_t inIndex, uint8_t *outPixels, int32_t inStride) {
    if (!s_ || inIndex < 0 || !outPixels || s_->width < 1 || s_->height < 1 || inStride < 4 * s_->width)
        return false;
    if (!s_->OpenDecoder())
        return false;
    if (inIndex < s_->next && !s_->Rewind())
        return false;
    while (s_->next <= inIndex) {
        if (!s_->DecodeNext())
            return false;
        const bool wanted = s_->next == inIndex;
        ++s_->next;
        if (wanted) {
            const bool ok = s_->Convert(outPixels, inStride);
            av_frame_unref(s_->frame);
            return ok;
        }
        av_frame_unref(s_->frame);
    }
    return false;
}

} // namespace media
