// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: `docker ps` JSON lines, `podman ps` JSON and Docker's port column.

#include "FuzzInput.h"

#include "menubar/ContainerEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    (void)container_engine::parseDockerLines(input);
    (void)container_engine::parsePodmanJson(input);
    (void)container_engine::dockerHostPorts(QString::fromUtf8(input));
    (void)container_engine::stopArguments(QString::fromUtf8(input));
    return 0;
}
