#include <gtest/gtest.h>

#include <string>

#include "update/manifest.h"
#include "update/update_statement.h"
#include "update/updater_signature.h"
#include "update/version_compare.h"

TEST(VersionText, FormatsTheFourWords) {
    EXPECT_EQ(FormatVersionText(0x00010002, 0x00030004), "1.2.3.4");
    EXPECT_EQ(FormatVersionText(0xFFFF0000, 0x0000FFFF), "65535.0.0.65535");
}

TEST(VersionText, PiecesAreReadLikeStoi) {
    EXPECT_EQ(ParseVersionPieces("1.2.10"), (std::vector<int>{1, 2, 10, 0}));
    EXPECT_EQ(ParseVersionPieces("2"), (std::vector<int>{2, 0, 0, 0}));
    EXPECT_EQ(ParseVersionPieces("1.x"), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(ParseVersionPieces(" 3b.-4.+5"), (std::vector<int>{3, -4, 5, 0}));
    EXPECT_EQ(ParseVersionPieces("1.2."), (std::vector<int>{1, 2, 0, 0}));
    EXPECT_EQ(ParseVersionPieces("1..2"), (std::vector<int>{1, 0, 2, 0}));
    EXPECT_EQ(ParseVersionPieces(""), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(ParseVersionPieces("99999999999.1"), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(ParseVersionPieces("1.2.3.4.5"), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(VersionText, NewerComparesEntryByEntry) {
    EXPECT_TRUE(IsVersionNewer("1.2.3.4", "1.2.3.5"));
    EXPECT_FALSE(IsVersionNewer("1.2.3.4", "1.2.3.4"));
    EXPECT_FALSE(IsVersionNewer("1.2.3.5", "1.2.3.4"));
    EXPECT_TRUE(IsVersionNewer("1.2.9.9", "1.2.10"));
    EXPECT_TRUE(IsVersionNewer("1.9.9.9", "2"));
    EXPECT_TRUE(IsVersionNewer("1.2.3.4", "1.2.3.4.1"));
    EXPECT_FALSE(IsVersionNewer("1.2.3.4.1", "1.2.3.4"));
    EXPECT_FALSE(IsVersionNewer("1.0.0.0", "1.x"));
}

TEST(Manifest, NewerVersionAsksForTheUpdater) {
    const std::string manifest =
        R"({"update_info": {"version": "1.0.0.2", "url": "https://updates.example.com/update.exe"}})";
    UpdateDecision decision = DecideUpdate(manifest, true, "1.0.0.1");
    EXPECT_TRUE(decision.download);
    EXPECT_EQ(decision.url, "https://updates.example.com/update.exe");
    EXPECT_TRUE(DecideUpdate("\xEF\xBB\xBF" + manifest, true, "1.0.0.1").download);
    EXPECT_FALSE(DecideUpdate(manifest, true, "1.0.0.2").download);
    EXPECT_FALSE(DecideUpdate(manifest, true, "1.0.1").download);
    EXPECT_FALSE(DecideUpdate(manifest, false, "").download);  // own version unknown
}

TEST(Manifest, MissingOrMistypedMembersEndTheCheckQuietly) {
    for (const char* bad : {"", "not json", "[]", "{}", R"({"update_info": 1})",
                            R"({"update_info": {"version": 2, "url": "https://x/u.exe"}})",
                            R"({"update_info": {"url": "https://x/u.exe"}})",
                            R"({"update_info": {"version": "9"}})",
                            R"({"update_info": {"version": "9", "url": true}})"}) {
        EXPECT_FALSE(DecideUpdate(bad, true, "1.0.0.1").download) << bad;
    }
    // Not newer: the url is never read, so its absence does not matter.
    EXPECT_FALSE(DecideUpdate(R"({"update_info": {"version": "0.1"}})", true, "1.0.0.1").download);
}

TEST(Manifest, UpdaterMustComeOverHttpsExceptFromThisMachine) {
    EXPECT_TRUE(IsAcceptableUpdaterUrl("https://updates.example.com/u.exe"));
    EXPECT_TRUE(IsAcceptableUpdaterUrl("http://127.0.0.1:8082/updater.exe"));
    EXPECT_TRUE(IsAcceptableUpdaterUrl("http://localhost/u.exe"));
    for (const char* bad : {"http://updates.example.com/u.exe", "http://127.0.0.1.evil.com/u.exe",
                            "ftp://x/u.exe", "file:///C:/u.exe", "https://", "//x/u.exe", ""}) {
        EXPECT_FALSE(IsAcceptableUpdaterUrl(bad)) << bad;
    }
    const std::string plain = R"({"update_info": {"version": "9", "url": "http://updates.example.com/u.exe"}})";
    EXPECT_FALSE(DecideUpdate(plain, true, "1.0.0.1").download);
}

TEST(Manifest, UpdaterAddressWithAUserNamePartIsRefused) {
    // Each reads as a loopback host by hand, while a URL reader connects to evil.example.
    for (const char* hostile : {"http://127.0.0.1:80@evil.example/update.exe",
                                "http://localhost:x@evil.example/update.exe",
                                "http://127.0.0.1#@evil.example/update.exe",
                                "http://127.0.0.1?@evil.example/update.exe"}) {
        EXPECT_FALSE(IsAcceptableUpdaterUrl(hostile)) << hostile;
        const std::string manifest =
            std::string(R"({"update_info": {"version": "9", "url": ")") + hostile + R"("}})";
        EXPECT_FALSE(DecideUpdate(manifest, true, "1.0.0.1").download) << hostile;
    }
    EXPECT_FALSE(IsAcceptableUpdaterUrl("https://user:pass@updates.example.com/u.exe"));
}

TEST(UpdaterSignature, DerSignaturesBecomeRAndSOfThirtyTwoBytes) {
    // r with a leading zero (its high bit set), s short: both come out 32 bytes.
    std::string r(32, '\x81'), s(31, '\x22');
    const std::string der = std::string("\x30\x44\x02\x21\x00", 5) + r + "\x02\x1F" + s;
    ASSERT_EQ(der.size(), 0x46u);
    const auto raw = EcdsaDerToRaw(der);
    ASSERT_TRUE(raw.has_value());
    EXPECT_EQ(*raw, r + std::string(1, '\0') + s);
    // Cut short, a longer length, a trailing byte, a negative number: refused.
    EXPECT_FALSE(EcdsaDerToRaw(der.substr(0, der.size() - 1)).has_value());
    EXPECT_FALSE(EcdsaDerToRaw(der + "x").has_value());
    // Bytes after the two integers inside the sequence.
    std::string padded = der + std::string(1, '\0');
    padded[1] = static_cast<char>(padded.size() - 2);
    EXPECT_FALSE(EcdsaDerToRaw(padded).has_value());
    EXPECT_FALSE(EcdsaDerToRaw(std::string("\x30\x06\x02\x01\x81\x02\x01\x01", 8)).has_value());
    EXPECT_TRUE(EcdsaDerToRaw(std::string("\x30\x06\x02\x01\x01\x02\x01\x01", 8)).has_value());
}

TEST(UpdaterSignature, Base64IsReadStrictly) {
    EXPECT_EQ(DecodeBase64("TWFu"), std::optional<std::string>("Man"));
    EXPECT_EQ(DecodeBase64("TWE="), std::optional<std::string>("Ma"));
    EXPECT_EQ(DecodeBase64("TQ=="), std::optional<std::string>("M"));
    for (const char* bad : {"", "TWF", "TW=u", "T===", "TWFu\n", "TW-u", "TQ==TWFu"}) {
        EXPECT_FALSE(DecodeBase64(bad).has_value()) << bad;
    }
    EXPECT_EQ(ParsePublicKeyHex(std::string(128, 'a'))->size(), 64u);
    EXPECT_FALSE(ParsePublicKeyHex(std::string(126, 'a')).has_value());
    EXPECT_FALSE(ParsePublicKeyHex(std::string(127, 'a') + "g").has_value());
}

TEST(Manifest, TheSignedStatementBindsVersionAddressAndHash) {
    const std::string url = "https://updates.example.com/u.exe";
    const std::string hash = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
    // MAYCAQEC... is the DER of r = 1, s = 1.
    const std::string manifest = "{\"update_info\": {\"version\": \"2.0\", \"url\": \"" + url + "\", \"sha256\": \"" +
                                 hash + "\", \"signature\": \"MAYCAQECAQE=\"}}";
    const UpdateDecision decision = DecideUpdate(manifest, true, "1.0");
    ASSERT_TRUE(decision.download);
    EXPECT_EQ(decision.signature, std::string(31, '\0') + "\x01" + std::string(31, '\0') + "\x01");
    EXPECT_EQ(decision.statement, "screenshot-update-1\n2.0\n" + url + "\n" + hash + "\n");
    EXPECT_EQ(decision.sha256, *ParseSha256Hex(hash));
    EXPECT_EQ(decision.sha256.substr(0, 3), std::string("\x00\x11\x22", 3));
    // Missing, not text, or not a signature: the decision carries none.
    for (const char* member : {"", ", \"signature\": 5", ", \"signature\": \"MAYC\""}) {
        const std::string unsigned_ = "{\"update_info\": {\"version\": \"2.0\", \"url\": \"" + url + "\"" + member + "}}";
        EXPECT_EQ(DecideUpdate(unsigned_, true, "1.0").signature, "") << member;
    }
    // No sha256, or one in another form: there is no statement to check, so nothing is signed.
    for (const std::string& bad : {std::string(), hash.substr(1), std::string(64, 'A'), hash + "0", std::string(64, 'g'),
                                   hash.substr(0, 63) + "g", "g" + hash.substr(1)}) {
        const std::string other = "{\"update_info\": {\"version\": \"2.0\", \"url\": \"" + url + "\", \"sha256\": \"" +
                                  bad + "\", \"signature\": \"MAYCAQECAQE=\"}}";
        EXPECT_EQ(DecideUpdate(other, true, "1.0").statement, "") << bad;
    }
}

TEST(UpdateStatement, RefusesPartsThatCouldReadAsAnotherStatement) {
    const std::string hash(64, 'a');
    EXPECT_EQ(UpdateStatement("1.2.0.8", "https://h/u.exe", hash),
              std::optional<std::string>("screenshot-update-1\n1.2.0.8\nhttps://h/u.exe\n" + hash + "\n"));
    EXPECT_FALSE(UpdateStatement("1.2\nhttps://h/u.exe", "https://h/u.exe", hash));
    EXPECT_FALSE(UpdateStatement("1.2", "https://h/u.exe\r", hash));
    EXPECT_FALSE(UpdateStatement("", "https://h/u.exe", hash));
    EXPECT_FALSE(UpdateStatement("1.2", "https://h/u.exe", std::string(64, 'A')));
    EXPECT_EQ(ParsePublicKeyHex("04" + std::string(128, 'b')), ParsePublicKeyHex(std::string(128, 'b')));
    EXPECT_FALSE(ParsePublicKeyHex("05" + std::string(128, 'b')));
}
