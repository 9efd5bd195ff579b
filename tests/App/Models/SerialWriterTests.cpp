/*
 * Checks that SerialWriter runs queued jobs one after another in the order given, and can be used
 * again after it has gone idle.
 */
#include <QTest>

#include <mutex>
#include <semaphore>
#include <vector>

#include "App/Models/SerialWriter.hpp"

using namespace spacehound;

class SerialWriterTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A slow write is never overtaken by a later one, and waiting covers every write submitted.
    void writesRunOneAtATimeInTheOrderSubmitted()
    {
        SerialWriter writer;
        std::binary_semaphore release(0);
        std::mutex mutex;
        std::vector<int> order;
        const auto record = [&](int value) {
            std::lock_guard lock(mutex);
            order.push_back(value);
        };
        // Holds the first job until the other three are queued: if jobs could overlap, 2 to 4
        // would be recorded before 1.
        writer.submit([&] {
            release.acquire();
            record(1);
        });
        for (int value = 2; value <= 4; ++value)
            writer.submit([&, value] { record(value); });
        release.release();
        writer.waitUntilIdle();
        QCOMPARE(order, (std::vector<int> { 1, 2, 3, 4 }));

        // Going idle does not end the writer: a later job still runs.
        writer.submit([&] { record(5); });
        writer.waitUntilIdle();
        QCOMPARE(order.back(), 5);
    }
};

QTEST_GUILESS_MAIN(SerialWriterTests)
#include "SerialWriterTests.moc"
