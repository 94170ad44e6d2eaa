// The bell: a short square tone, like a PC speaker. Browsers allow no sound before the player's
// first key or click; the tone is silent until then (unlock).
export function createBell({muted = false} = {}) {
    return {
        muted,
        context: null,
        soundingUntil: 0,
        unlock() {
            if (this.context) {
                if (this.context.state === 'suspended') this.context.resume().catch(() => {});
                return;
            }
            const AudioContext = window.AudioContext || window.webkitAudioContext;
            if (!AudioContext) return;
            try { this.context = new AudioContext(); } catch { this.context = null; }
        },
        sound() {
            const context = this.context;
            if (this.muted || !context || context.state !== 'running') return;
            const now = context.currentTime;
            if (now < this.soundingUntil) return; // a burst of bells is one tone, not a roar
            const length = 0.2;
            const oscillator = context.createOscillator();
            const gain = context.createGain();
            oscillator.type = 'square';
            oscillator.frequency.value = 800;
            gain.gain.setValueAtTime(0, now);
            gain.gain.linearRampToValueAtTime(0.06, now + 0.005);
            gain.gain.setValueAtTime(0.06, now + length - 0.01);
            gain.gain.linearRampToValueAtTime(0, now + length);
            oscillator.connect(gain).connect(context.destination);
            oscillator.start(now);
            oscillator.stop(now + length);
            this.soundingUntil = now + length;
        },
    };
}
