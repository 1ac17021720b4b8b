// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pool the program's own slow work runs on: scans, cleans, reads of the machine, the disk
// benchmark. Qt's raster painter spreads its large fills and strokes over
// QThreadPool::globalInstance() and the main thread waits for them: work parked on that pool (a
// scan of a large folder, a worker waiting for another) held every large repaint until it ended,
// and a worker waiting for the main thread never ended at all. Nothing of the program's runs there.

class QThreadPool;

// The one pool; made with the first use, waited for when the application ends, as Qt's own pool is.
QThreadPool& workerPool();

// Has a pool of an object's own waited for when the application ends, as the worker pool is. An
// object that lives to the end (a shared service, a view model the shell keeps) would otherwise
// run its work on into the process's teardown, using what is already torn down. A pool destroyed
// before then (its object went) is passed over. The wait ends after a few seconds all the same, and
// with work still running the process then ends at once, with the status its entry said
// (platform::setExitStatus).
void waitForAtApplicationEnd(QThreadPool& pool);
