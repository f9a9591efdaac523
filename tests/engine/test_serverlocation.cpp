#include "engine/error.h"
#include "engine/serverlocation.h"
#include <gtest/gtest.h>

using engine::EngineError;
using engine::parseServerLocation;

namespace {

// The message of the error the location is refused with; fails the test when it is accepted.
QString refusal(const QString& location) {
    try {
        parseServerLocation(location);
    } catch (const EngineError& e) {
        EXPECT_EQ(e.kind(), EngineError::Kind::NoDatabase);
        EXPECT_TRUE(e.message().contains(location.trimmed())) << e.message().toStdString();
        return e.message();
    }
    ADD_FAILURE() << "accepted: " << location.toStdString();
    return {};
}

} // namespace

TEST(ServerLocation, TellsServerLocationsFromFolders) {
    EXPECT_TRUE(engine::isServerLocation(QStringLiteral("postgresql://host/db/kat")));
    EXPECT_TRUE(engine::isServerLocation(QStringLiteral("  PostgreSQL:///db/kat")));
    EXPECT_FALSE(engine::isServerLocation(QStringLiteral("/home/firma/katalog")));
    EXPECT_FALSE(engine::isServerLocation(QStringLiteral("C:\\PELK\\Katalog")));
    EXPECT_FALSE(engine::isServerLocation(QStringLiteral("postgresql")));
}

TEST(ServerLocation, SplitsEveryPartOffAndLeavesTheSchemaOutOfTheConnection) {
    const auto full =
        parseServerLocation(QStringLiteral("postgresql://jan@serwer.firma:5433/pelk/Katalog_2"));
    EXPECT_EQ(full.user, QStringLiteral("jan"));
    EXPECT_EQ(full.host, QStringLiteral("serwer.firma"));
    EXPECT_EQ(full.port, 5433);
    EXPECT_EQ(full.database, QStringLiteral("pelk"));
    EXPECT_EQ(full.schema, QStringLiteral("Katalog_2"));
    EXPECT_EQ(full.connectionString(),
              QByteArray("host='serwer.firma' port='5433' user='jan' dbname='pelk'"));

    const auto local = parseServerLocation(QStringLiteral("postgresql:///pelk/katalog"));
    EXPECT_TRUE(local.host.isEmpty());
    EXPECT_EQ(local.port, 0);
    EXPECT_EQ(local.connectionString(), QByteArray("dbname='pelk'"));

    const auto ipv6 = parseServerLocation(QStringLiteral("postgresql://[::1]:6000/pelk/k"));
    EXPECT_EQ(ipv6.host, QStringLiteral("::1"));
    EXPECT_EQ(ipv6.port, 6000);
}

TEST(ServerLocation, DecodesSocketFoldersAndQuotesValuesSoTheyCannotAddParameters) {
    const auto socket = parseServerLocation(
        QStringLiteral("postgresql://%2Ftmp%2Fpelk%20pg:5432/baza%27%20sslmode%3D%27disable/k"));
    EXPECT_EQ(socket.host, QStringLiteral("/tmp/pelk pg"));
    EXPECT_EQ(socket.database, QStringLiteral("baza' sslmode='disable"));
    EXPECT_EQ(socket.connectionString(),
              QByteArray("host='/tmp/pelk pg' port='5432' dbname='baza\\' sslmode=\\'disable'"));
    const auto backslash = parseServerLocation(QStringLiteral("postgresql:///a%5C/k"));
    EXPECT_EQ(backslash.connectionString(), QByteArray("dbname='a\\\\'"));
}

TEST(ServerLocation, RefusesMalformedLocationsSayingWhy) {
    EXPECT_TRUE(
        refusal(QStringLiteral("postgresql://serwer")).contains(QStringLiteral("brak nazwy bazy")));
    EXPECT_TRUE(
        refusal(QStringLiteral("postgresql://serwer/pelk")).contains(QStringLiteral("schematu")));
    EXPECT_TRUE(
        refusal(QStringLiteral("postgresql://serwer/pelk/")).contains(QStringLiteral("schematu")));
    EXPECT_TRUE(refusal(QStringLiteral("postgresql://serwer//k"))
                    .contains(QStringLiteral("brak nazwy bazy")));
    refusal(QStringLiteral("postgresql://serwer/pelk/k/inny"));
    EXPECT_TRUE(refusal(QStringLiteral("postgresql://jan:tajne@serwer/pelk/k"))
                    .contains(QStringLiteral(".pgpass")));
    EXPECT_TRUE(refusal(QStringLiteral("postgresql://serwer:70000/pelk/k"))
                    .contains(QStringLiteral("70000")));
    refusal(QStringLiteral("postgresql://serwer:/pelk/k"));
    refusal(QStringLiteral("postgresql://serwer:+5/pelk/k"));
    refusal(QStringLiteral("postgresql://[::1/pelk/k"));
    refusal(QStringLiteral("postgresql://@serwer/pelk/k"));
    refusal(QStringLiteral("postgresql://serwer/pelk/k?sslmode=disable"));
    refusal(QStringLiteral("postgresql://serwer/pe%zzlk/k"));
    refusal(QStringLiteral("postgresql://serwer/pelk%/k"));
    refusal(QStringLiteral("postgresql://serwer/pelk%00x/k"));
    refusal(QStringLiteral("/home/firma/katalog"));
}

TEST(ServerLocation, SchemaNamesNeedNoQuoting) {
    for (const char* good : {"katalog", "Katalog_2024", "_k"})
        EXPECT_TRUE(engine::isValidSchemaName(QString::fromUtf8(good))) << good;
    for (const char* bad : {"", "2024", "kat-alog", "kat alog", "k\"; drop schema x; --", "k'",
                            "katalóg", "pg_catalog", "PG_temp", "information_schema", "k.t"})
        EXPECT_FALSE(engine::isValidSchemaName(QString::fromUtf8(bad))) << bad;
    // The server cuts names at 63 bytes: a longer one would name a different schema.
    EXPECT_TRUE(engine::isValidSchemaName(QString(63, u'k')));
    EXPECT_FALSE(engine::isValidSchemaName(QString(64, u'k')));
    EXPECT_TRUE(refusal(QStringLiteral("postgresql://serwer/pelk/kat%22alog"))
                    .contains(QStringLiteral("nazwa schematu")));
}
