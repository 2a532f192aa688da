// The codec's reference stream: every primitive type, text (shared, empty, null,
// non-ASCII), an enum and a struct written in place, boxed values, arrays of each kind,
// a generic list, a shared array, a shared element and null runs of every length class.
using System;
using System.Collections.Generic;

[Serializable] public enum Tint { Red = 0, Green = 7 }

[Serializable]
public struct Pair {
    public int a;
    public string b;
}

[Serializable]
public class Leaf {
    public int v;
}

[Serializable]
public class Sample {
    public bool flag = true;
    public byte u8 = 200;
    public sbyte i8 = -100;
    public short i16 = -30000;
    public ushort u16 = 60000;
    public int i32 = int.MinValue;
    public uint u32 = uint.MaxValue;
    public long i64 = long.MinValue;
    public ulong u64 = ulong.MaxValue;
    public float f32 = -0.0f;
    public double f64 = Math.PI;
    public char ch = '\u00e9';
    public decimal dec = -1.5m;
    public TimeSpan span = TimeSpan.FromTicks(-1);
    public DateTime when = new DateTime(630822816000000000, DateTimeKind.Utc);
    public string text = "Gr\u00fc\u00dfe \u20ac";
    public string empty = "";
    public string none;
    public string again;
    public Tint tint = Tint.Green;
    public Pair pair;
    public object boxed = 42;
    public object boxedText = "x";
    public int[] ints = { 1, -2 };
    public string[] texts = { "a", null, "" };
    public object[] objects = { 7L, null, "z" };
    public Leaf[] leaves = new Leaf[300];
    public int[] sameInts;
    public List<Leaf> list = new List<Leaf>();

    public static Sample Make() {
        var s = new Sample();
        s.again = s.text;
        s.pair = new Pair { a = 3, b = s.text };
        s.sameInts = s.ints;
        s.leaves[1] = new Leaf { v = 1 };
        s.leaves[3] = new Leaf { v = 2 };
        s.leaves[299] = s.leaves[1];
        s.list.Add(s.leaves[3]);
        return s;
    }
}
