// The video-frame reader over FFmpeg: libavformat finds the stream and reads its packets, libavcodec
// decodes them, libswscale converts each picture into 32-bit blue, green, red and alpha.
#include "platform/media/VideoFrameReader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <QFile>

#include <mutex>

namespace media {

namespace {

// Opens a file's container and reads its header; nullptr when it cannot.
AVFormatContext *OpenContainer(const QString &inPath) {
    AVFormatContext *fmt = nullptr;
    const QByteArray name = QFile::encodeName(inPath);
    if (avformat_open_input(&fmt, name.constData(), nullptr, nullptr) < 0)
        return nullptr;
    return fmt;
}

int FirstVideoStream(const AVFormatContext *fmt) {
    for (unsigned i = 0; i < fmt->nb_streams; ++i)
        if (fmt->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            return int(i);
    return -1;
}

} // namespace

struct VideoFrameReader::State {
    QString path;
    AVFormatContext *fmt = nullptr;
    int stream = -1;
    int32_t width = 0, height = 0;
    int64_t frameCount = -1; // -1 not known yet
    AVCodecContext *codec = nullptr;
    SwsContext *sws = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    bool codecFailed = false;
    bool demuxEnded = false; // the decoder has been told the stream ended
    int64_t next = 0;        // the number of the frame the decoder gives next

    ~State() {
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
        if (avcodec_open2(codec, decoder, nullptr) < 0)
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
            if (packet->stream_index == stream)
                avcodec_send_packet(codec, packet); // a damaged packet is passed over, as players do
            av_packet_unref(packet);
        }
    }

    bool Convert(uint8_t *outPixels, int32_t inStride) {
        sws = sws_getCachedContext(sws, frame->width, frame->height, AVPixelFormat(frame->format), width,
                                   height, AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!sws)
            return false;
        uint8_t *dst[4] = {outPixels, nullptr, nullptr, nullptr};
        int dstStride[4] = {inStride, 0, 0, 0};
        return sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, dstStride) == height;
    }
};

VideoFrameReader::VideoFrameReader() = default;

VideoFrameReader::~VideoFrameReader() = default;

bool VideoFrameReader::Open(const QString &inPath) {
    Close();
    // The libraries' own reports of damaged data (what the caller learns from the results) stay quiet.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    auto s = std::make_unique<State>();
    s->path = inPath;
    s->fmt = OpenContainer(inPath);
    if (!s->fmt)
        return false;
    s->stream = FirstVideoStream(s->fmt);
    if (s->stream < 0 || s->fmt->streams[s->stream]->codecpar->width < 1 ||
        s->fmt->streams[s->stream]->codecpar->height < 1) {
        // Containers whose header does not give the streams' kinds and sizes (AVI does) are probed.
        if (avformat_find_stream_info(s->fmt, nullptr) < 0)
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
        AVFormatContext *count = OpenContainer(s_->path);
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
