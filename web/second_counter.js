// SPDX-License-Identifier: GPL-3.0-or-later
// Calls `elapsed` once for each whole second of `now` (a monotonic clock in
// milliseconds: performance.now(), which stands still while the machine
// sleeps) since the counter began. A browser may throttle a background tab's
// timers to a minute apart: the seconds are counted from the clock, never
// from the timer's wake-ups, so none is lost.
export class SecondCounter {
  constructor(now, elapsed, schedule = (wake, delay) => setTimeout(wake, delay)) {
    this.now = now;
    this.elapsed = elapsed;
    this.schedule = schedule;
    this.start = now();
    this.counted = 0;
    this.wait();
  }

  wait() {
    const nextSecond = this.start + (this.counted + 1) * 1000;
    this.schedule(() => this.wake(), Math.max(0, nextSecond - this.now()));
  }

  wake() {
    const seconds = Math.floor((this.now() - this.start) / 1000);
    while (this.counted < seconds) {
      ++this.counted;
      this.elapsed();
    }
    this.wait();
  }
}
