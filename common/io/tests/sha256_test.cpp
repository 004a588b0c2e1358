#include "io/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Vector {
    std::string message;
    std::size_t piece;  // fed in pieces of this size
    const char* digest;
};

// The published test vectors (FIPS 180-4 examples and the NIST short/long messages).
const Vector kVectors[] = {
    {"", 1, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", 1, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 7,
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlm"
     "nopqrsmnopqrstnopqrstu",
     112, "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {std::string(1000000, 'a'), 4097,
     "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

TEST(Sha256, PublishedVectorsInPiecesOfAnySize) {
    for (const auto& vector : kVectors) {
        for (const std::size_t piece : {vector.piece, std::size_t{64}, vector.message.size() + 1}) {
            common::Sha256 hash;
            for (std::size_t at = 0; at < vector.message.size(); at += piece)
                hash.Update(std::string_view(vector.message).substr(at, piece));
            EXPECT_EQ(hash.HexDigest(), vector.digest)
                << vector.message.size() << " bytes in pieces of " << piece;
        }
    }
}

TEST(Sha256, MissingFileIsOneLine) {
    std::string error;
    EXPECT_FALSE(common::FileSha256("/nonexistent/x.csv", error));
    EXPECT_NE(error.find("/nonexistent/x.csv"), std::string::npos);
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
