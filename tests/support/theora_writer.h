#pragma once
// Writing Ogg Theora in memory through libtheora's encoder (legacy interface): the header packets and
// the frames of an initialised encoder, each step flushed onto pages of its own. Header-only, so the
// tests, the benchmarks and the seed maker can share it. Any thread; one encoder and stream per call.
#include <ogg/ogg.h>
#include <theora/theora.h>

#include <cstddef>
#include <cstdlib>
#include <string>

namespace QorvTest {

// Appends every page the stream holds, a partial one included.
inline void FlushPages(ogg_stream_state& stream, std::string& out)
{
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }
}

// The identification header alone on the first page, then an empty comment and the tables.
inline void WriteTheoraHeaders(theora_state& encoder, ogg_stream_state& stream, std::string& out)
{
    ogg_packet packet;
    theora_encode_header(&encoder, &packet);
    ogg_stream_packetin(&stream, &packet);
    FlushPages(stream, out);
    theora_comment comment;
    theora_comment_init(&comment);
    theora_encode_comment(&comment, &packet);
    ogg_stream_packetin(&stream, &packet);
    std::free(packet.packet); // allocated by theora_encode_comment
    theora_comment_clear(&comment);
    theora_encode_tables(&encoder, &packet);
    ogg_stream_packetin(&stream, &packet);
    FlushPages(stream, out);
}

// Encodes one frame and flushes its packets; last marks the end of the stream. Returns what
// theora_encode_YUVin returned.
inline int WriteTheoraFrame(theora_state& encoder, ogg_stream_state& stream, yuv_buffer& frame, bool last,
                            std::string& out)
{
    const int result = theora_encode_YUVin(&encoder, &frame);
    ogg_packet packet;
    while (theora_encode_packetout(&encoder, last ? 1 : 0, &packet) > 0)
        ogg_stream_packetin(&stream, &packet);
    FlushPages(stream, out);
    return result;
}

} // namespace QorvTest
