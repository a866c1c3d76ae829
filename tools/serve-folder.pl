#!/usr/bin/perl
# Serves the files below a folder over HTTP on 127.0.0.1, as any static web
# server would, for the apt repository's test in a chroot that has perl but
# maybe no python (tools/check-apt-repository.sh). Prints the port it
# listens on; stops by itself after 1000 requests or 15 minutes.
#   perl tools/serve-folder.pl FOLDER
use strict;
use warnings;
use IO::Socket::INET;

my ($root) = @ARGV;
die "usage: serve-folder.pl FOLDER\n" unless defined $root && -d $root;
my $server = IO::Socket::INET->new(LocalAddr => '127.0.0.1', LocalPort => 0, Listen => 16, ReuseAddr => 1)
  or die "serve-folder: $!\n";
$| = 1;
print $server->sockport, "\n";
alarm 900;

for (1 .. 1000) {
  my $client = $server->accept or last;
  my $request = <$client>;
  while (defined(my $line = <$client>)) { last if $line =~ /^\r?\n$/ }
  my ($method, $path) = ($request // '') =~ m{^(GET|HEAD) (/[^ ?]*)};
  $path =~ s/%([0-9A-Fa-f]{2})/chr hex $1/ge if defined $path;
  my $file = defined $path && $path !~ m{/\.\.(/|$)} ? "$root$path" : undef;
  if (defined $file && -f $file && open(my $in, '<:raw', $file)) {
    my $body = do { local $/; <$in> };
    print $client "HTTP/1.0 200 OK\r\nContent-Length: ", length($body), "\r\nConnection: close\r\n\r\n";
    print $client $body if $method eq 'GET';
  } else {
    print $client "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  }
  close $client;
}
