#include "engine/database.h"
#include "engine/error.h"
#include "engine/pq.h"
#include "engine/servercatalogues.h"
#include "engine/serverlocation.h"
#include "support/pgcluster.h"
#include <gtest/gtest.h>

using engine::EngineError;

namespace {

void run(PGconn* conn, const char* sql) {
    engine::pq::Result result(PQexec(conn, sql));
    ASSERT_EQ(PQresultStatus(result.get()), PGRES_COMMAND_OK)
        << sql << ": " << PQerrorMessage(conn);
}

QString refusal(const QString& address) {
    try {
        engine::serverCatalogues(address);
    } catch (const EngineError& e) {
        EXPECT_EQ(e.kind(), EngineError::Kind::NoDatabase);
        return e.message();
    }
    ADD_FAILURE() << "accepted: " << address.toStdString();
    return {};
}

} // namespace

// The schemas that hold tables are the catalogues offered; empty schemas, schemas of views
// only and the server's own are not. A catalogue location, schema and all, names the server
// as well, and the location of each one found is made from the address.
TEST(ServerCatalogues, ListsTheSchemasHoldingTables) {
    PgCluster cluster;
    if (!cluster.missing().isEmpty()) GTEST_SKIP() << cluster.missing().toStdString();
    ASSERT_TRUE(cluster.running());
    const auto at = engine::parseServerLocation(cluster.location(QStringLiteral("x")));
    {
        engine::pq::Connection conn(PQconnectdb(at.connectionString().constData()));
        ASSERT_EQ(PQstatus(conn.get()), CONNECTION_OK) << PQerrorMessage(conn.get());
        run(conn.get(), "CREATE SCHEMA magazyn; CREATE TABLE magazyn.towar (nr integer)");
        run(conn.get(), "CREATE SCHEMA \"Biuro_2\"; CREATE TABLE \"Biuro_2\".towar (nr integer)");
        run(conn.get(), "CREATE SCHEMA pusty; CREATE SCHEMA widoki; "
                        "CREATE VIEW widoki.v AS SELECT 1 AS a");
        run(conn.get(), "CREATE SCHEMA \"zła nazwa\"; CREATE TABLE \"zła nazwa\".t (a integer)");
    }
    QString address = cluster.location(QStringLiteral("x"));
    address.chop(2);
    const QStringList expected{QStringLiteral("Biuro_2"), QStringLiteral("magazyn")};
    EXPECT_EQ(engine::serverCatalogues(address), expected);
    EXPECT_EQ(engine::serverCatalogues(address + u'/'), expected);
    EXPECT_EQ(engine::serverCatalogues(cluster.location(QStringLiteral("magazyn"))), expected);
    EXPECT_EQ(engine::catalogueOnServer(address, QStringLiteral("magazyn")),
              cluster.location(QStringLiteral("magazyn")));
    EXPECT_EQ(
        engine::catalogueOnServer(cluster.location(QStringLiteral("x")), QStringLiteral("Biuro_2")),
        cluster.location(QStringLiteral("Biuro_2")));

    // A database that is not there, and a server that is not there, are said in Polish.
    QString other = address;
    other.replace(PgCluster::databaseName(), QStringLiteral("brak_bazy"));
    EXPECT_TRUE(refusal(other).startsWith(QStringLiteral("Nie można połączyć się z bazą danych "
                                                         "brak_bazy")))
        << refusal(other).toStdString();
    EXPECT_TRUE(refusal(QStringLiteral("postgresql://%2Fnie%2Fma%2Ftakiego/pelk"))
                    .contains(QStringLiteral("na serwerze /nie/ma/takiego")));
}

// Addresses that name no server's database are refused before anything is asked.
TEST(ServerCatalogues, RefusesMalformedAddresses) {
    EXPECT_TRUE(refusal(QStringLiteral("/home/firma")).contains(QStringLiteral("postgresql://")));
    EXPECT_TRUE(
        refusal(QStringLiteral("postgresql://serwer")).contains(QStringLiteral("brak nazwy bazy")));
    EXPECT_TRUE(refusal(QStringLiteral("postgresql://serwer/"))
                    .contains(QStringLiteral("brak nazwy bazy")));
    const QString withPassword = refusal(QStringLiteral("postgresql://jan:tajne@serwer/pelk"));
    EXPECT_TRUE(withPassword.contains(QStringLiteral(".pgpass"))) << withPassword.toStdString();
    EXPECT_TRUE(withPassword.startsWith(QStringLiteral("Niepoprawny adres serwera "
                                                       "postgresql://jan:tajne@serwer/pelk: ")))
        << withPassword.toStdString();
    EXPECT_TRUE(refusal(QStringLiteral("postgresql://serwer:99999/pelk"))
                    .contains(QStringLiteral("99999")));
}

// The engine's messages about a catalogue on a server name it as such, not as a folder.
TEST(ServerCatalogues, MessagesNameTheCatalogueOnTheServer) {
    PgCluster cluster;
    if (!cluster.missing().isEmpty()) GTEST_SKIP() << cluster.missing().toStdString();
    ASSERT_TRUE(cluster.running());
    const QString location = cluster.location(QStringLiteral("komunikaty"));
    auto db = engine::Database::open(location, engine::Database::Mode::Create);
    engine::TableDef def;
    def.name = QStringLiteral("Kraj");
    def.fields = {{QStringLiteral("Nazwa"), engine::FieldType::Alpha, 20}};
    db->createTable(def);
    auto message = [](const auto& action) {
        try {
            action();
        } catch (const EngineError& e) {
            return e.message();
        }
        ADD_FAILURE() << "no error";
        return QString();
    };
    EXPECT_EQ(message([&] { db->requireTable(QStringLiteral("Brak")); }),
              QStringLiteral("Tabela Brak nie istnieje w katalogu na serwerze %1.").arg(location));
    EXPECT_EQ(message([&] { db->createTable(def, false); }),
              QStringLiteral("Tabela Kraj już istnieje w katalogu na serwerze %1.").arg(location));
    {
        engine::Database::ReadScope reading(*db);
        EXPECT_EQ(message([&] { db->begin(); }),
                  QStringLiteral("Zapis w trakcie odczytu bazy danych w katalogu na serwerze %1.")
                      .arg(location));
    }
    EXPECT_EQ(engine::inLocation(QStringLiteral("/dane/katalog")),
              QStringLiteral("w folderze /dane/katalog"));
}
